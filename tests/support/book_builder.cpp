/*
 * Builds small EPUB books in memory for tests. The calls are chained: chapters and resources each
 * add a manifest item and a file, chapters also join the spine, and build() writes the package
 * document from what was collected and zips it all. Order matters, because a chapter links only to
 * the stylesheets added before it, and non_linear() changes the newest spine entry. Text goes into
 * the markup unescaped, so callers must pass text that is already valid XML.
 */
#include "support/book_builder.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <utility>

#include <fmt/core.h>
#include <libdeflate.h>

#include "base/utf16.h"

namespace vesk::testing {
namespace {

// The container below and the package entry in entries() spell this directory out, so all three
// have to change together.
constexpr std::string_view kPackageDirectory = "OEBPS/";
constexpr std::string_view kXhtmlMediaType = "application/xhtml+xml";
constexpr std::string_view kContainer =
    R"(<?xml version="1.0"?><container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container">)"
    R"(<rootfiles><rootfile full-path="OEBPS/package.opf" media-type="application/oebps-package+xml"/></rootfiles>)"
    R"(</container>)";

// Gives the four bytes of a PNG number, highest first: 258 becomes 0, 0, 1, 2. Bits above the
// lowest 32 are lost.
std::string big_endian(std::size_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

std::string png_chunk(std::string_view type, std::string_view data) {
  const std::string body = std::string(type).append(data);
  // The length counts the data alone, while the checksum covers the type and the data.
  return big_endian(data.size()) + body + big_endian(libdeflate_crc32(0, body.data(), body.size()));
}

}  // namespace

std::string xhtml_document(std::string_view body, std::string_view head) {
  // encoded_chapter() searches for the encoding declaration in this exact spelling. If it changes
  // here alone, find() fails there and replace() throws.
  return fmt::format(R"(<?xml version="1.0" encoding="UTF-8"?><html xmlns="http://www.w3.org/1999/xhtml" )"
                     R"(xmlns:epub="http://www.idpf.org/2007/ops" xmlns:xlink="http://www.w3.org/1999/xlink">)"
                     R"(<head><title>Test</title>{}</head><body>{}</body></html>)",
                     head, body);
}

std::string png_image(std::uint32_t width, std::uint32_t height) {
  std::string rows;
  // A PNG row starts with a filter byte, 0 for none, followed here by one grey byte per pixel. An
  // image 2 wide and 3 high thus gives 9 bytes.
  for (std::uint32_t y = 0; y < height; ++y) rows.append(1, '\0').append(width, '\x80');
  const std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> compressor(
      libdeflate_alloc_compressor(1), libdeflate_free_compressor);
  // The buffer starts at the largest size the compressor may need and is then cut to the size
  // really written.
  std::string data(libdeflate_zlib_compress_bound(compressor.get(), rows.size()), '\0');
  data.resize(libdeflate_zlib_compress(compressor.get(), rows.data(), rows.size(), data.data(), data.size()));

  // These are the last five bytes of the header: bit depth, colour type, compression, filter and
  // interlace. The brace list keeps the zeros, at which a plain string literal would end.
  const std::string eight_bit_grey = {8, 0, 0, 0, 0};
  return "\x89PNG\r\n\x1A\n" + png_chunk("IHDR", big_endian(width) + big_endian(height) + eight_bit_grey) +
         png_chunk("IDAT", data) + png_chunk("IEND", "");
}

BookBuilder& BookBuilder::title(std::string_view text) {
  title_ = text;
  return *this;
}

BookBuilder& BookBuilder::language(std::string_view tag) {
  language_ = tag;
  return *this;
}

BookBuilder& BookBuilder::identifier(std::string_view text) {
  identifier_ = text;
  return *this;
}

// Keeps one creator, so a second call replaces the first.
BookBuilder& BookBuilder::creator(std::string_view name) {
  creator_ = fmt::format("<dc:creator>{}</dc:creator>", name);
  return *this;
}

BookBuilder& BookBuilder::chapter(std::string_view href, std::string_view body) {
  return raw_chapter(href, chapter_text(href, body));
}

// Writes the chapter in another encoding and makes the XML declaration agree with it. The text
// goes through UTF-16 in either case, so that the windows-1252 branch can look at whole characters
// and not at UTF-8 bytes.
BookBuilder& BookBuilder::encoded_chapter(std::string_view href, std::string_view body, Encoding encoding) {
  std::string text = chapter_text(href, body);
  const std::string_view declared = R"(encoding="UTF-8")";
  const bool utf16 = encoding != Encoding::Windows1252;
  text.replace(text.find(declared), declared.size(), utf16 ? R"(encoding="UTF-16")" : R"(encoding="windows-1252")");
  std::u16string units;
  append_utf16(units, text);

  std::string encoded;
  if (utf16) {
    const bool big_endian = encoding == Encoding::Utf16BigEndian;
    // The byte order mark goes through the same loop as the text, so it comes out as FE FF or FF
    // FE to match the byte order.
    for (const char16_t unit : std::u16string(1, u'\uFEFF') + units) {
      const char high = static_cast<char>(unit >> 8);
      const char low = static_cast<char>(unit & 0xFF);
      encoded += big_endian ? std::string{high, low} : std::string{low, high};
    }
    return raw_chapter(href, encoded);
  }
  // The characters that windows-1252 has from 128 to 159, as its code page chart shows them.
  static constexpr std::pair<char16_t, unsigned char> kHigh[] = {
      {u'€', 0x80}, {u'‚', 0x82}, {u'ƒ', 0x83}, {u'„', 0x84}, {u'…', 0x85}, {u'†', 0x86}, {u'‡', 0x87},
      {u'ˆ', 0x88}, {u'‰', 0x89}, {u'Š', 0x8A}, {u'‹', 0x8B}, {u'Œ', 0x8C}, {u'Ž', 0x8E}, {u'‘', 0x91},
      {u'’', 0x92}, {u'“', 0x93}, {u'”', 0x94}, {u'•', 0x95}, {u'–', 0x96}, {u'—', 0x97}, {u'˜', 0x98},
      {u'™', 0x99}, {u'š', 0x9A}, {u'›', 0x9B}, {u'œ', 0x9C}, {u'ž', 0x9E}, {u'Ÿ', 0x9F}};
  for (const char16_t unit : units) {
    // These code points equal their windows-1252 byte, so U+00E9 becomes E9. The range from 80 to
    // 9F is left out because the code page has other characters there.
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
      encoded += static_cast<char>(unit);
      continue;
    }
    const auto high = std::ranges::find(kHigh, unit, &std::pair<char16_t, unsigned char>::first);
    // Anything not in the table stops the test, and so does either half of a surrogate pair,
    // rather than being replaced silently.
    if (high == std::end(kHigh)) throw std::invalid_argument("windows-1252 has no such character");
    encoded += static_cast<char>(high->second);
  }
  return raw_chapter(href, encoded);
}

std::string BookBuilder::chapter_text(std::string_view href, std::string_view body) const {
  std::string up;
  // One "../" for each slash leads back to the package directory: a chapter at "text/a.xhtml"
  // links to "../a.css".
  for (auto depth = std::ranges::count(href, '/'); depth > 0; --depth) up += "../";
  std::string links;
  // The links are fixed when the chapter is added, so a stylesheet added later does not reach it.
  for (const std::string& sheet : stylesheets_) {
    links += fmt::format(R"(<link rel="stylesheet" type="text/css" href="{}{}"/>)", up, sheet);
  }
  return xhtml_document(body, links);
}

BookBuilder& BookBuilder::raw_chapter(std::string_view href, std::string_view text) {
  // Chapters are numbered c0, c1 and so on and other items r0, r1, so the two counters cannot give
  // the same id.
  const std::string id = fmt::format("c{}", chapter_count_++);
  add_item(id, href, kXhtmlMediaType, {});
  // The manifest has the href relative to the package directory, while the archive needs the full
  // path.
  return itemref(id).file(fmt::format("{}{}", kPackageDirectory, href), text);
}

// The id is not checked against the manifest, so a test can also refer to an item twice or to one
// that does not exist.
BookBuilder& BookBuilder::itemref(std::string_view idref) {
  spine_.push_back({.idref = std::string(idref)});
  return *this;
}

BookBuilder& BookBuilder::non_linear() {
  // Call this straight after the chapter or itemref it is meant for. The spine must not be empty,
  // as back() needs an element.
  spine_.back().linear = false;
  return *this;
}

BookBuilder& BookBuilder::stylesheet(std::string_view href, std::string_view css) {
  stylesheets_.emplace_back(href);
  return resource(href, "text/css", css);
}

BookBuilder& BookBuilder::resource(std::string_view href, std::string_view media_type, std::string_view content) {
  return manifest_item(href, media_type).file(fmt::format("{}{}", kPackageDirectory, href), content);
}

BookBuilder& BookBuilder::resource(std::string_view href, std::string_view media_type,
                                   std::span<const std::uint8_t> content) {
  // The bytes become a string, which selects the overload above. The temporary lives until that
  // call has copied it.
  return resource(href, media_type, std::string(content.begin(), content.end()));
}

BookBuilder& BookBuilder::image(std::string_view href, std::uint32_t width, std::uint32_t height) {
  return resource(href, "image/png", png_image(width, height));
}

// Takes the list items of the table of contents as markup. The "nav" property marks the file as
// the navigation document, and it does not join the spine.
BookBuilder& BookBuilder::contents(std::string_view items) {
  return manifest_item("nav.xhtml", kXhtmlMediaType, "nav")
      .file(fmt::format("{}nav.xhtml", kPackageDirectory),
            xhtml_document(fmt::format(R"(<nav epub:type="toc"><ol>{}</ol></nav>)", items)));
}

BookBuilder& BookBuilder::manifest_item(std::string_view href, std::string_view media_type,
                                        std::string_view properties) {
  add_item(fmt::format("r{}", resource_count_++), href, media_type, properties);
  return *this;
}

// The path counts from the root of the archive. No manifest item is added, and a path used twice
// gives two entries.
BookBuilder& BookBuilder::file(std::string_view path, std::string_view content) {
  files_.push_back({.name = std::string(path), .content = std::string(content)});
  return *this;
}

void BookBuilder::add_item(std::string_view id, std::string_view href, std::string_view media_type,
                           std::string_view properties) {
  manifest_ += fmt::format(R"(<item id="{}" href="{}" media-type="{}")", id, href, media_type);
  // The attribute is left out when there are no properties, so that it is never written empty.
  manifest_ += properties.empty() ? "/>" : fmt::format(R"( properties="{}"/>)", properties);
}

std::string BookBuilder::package_document() const {
  std::string spine;
  for (const auto& [idref, linear] : spine_) {
    spine += fmt::format(R"(<itemref idref="{}"{}/>)", idref, linear ? "" : R"( linear="no")");
  }
  // The unique-identifier attribute has to name the id of the dc:identifier element, here "id" in
  // both places.
  return fmt::format(R"(<?xml version="1.0" encoding="UTF-8"?>)"
                     R"(<package xmlns="http://www.idpf.org/2007/opf" version="3.0" unique-identifier="id">)"
                     R"(<metadata xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:title>{}</dc:title>)"
                     R"(<dc:language>{}</dc:language><dc:identifier id="id">{}</dc:identifier>{}</metadata>)"
                     R"(<manifest>{}</manifest><spine>{}</spine></package>)",
                     title_, language_, identifier_, creator_, manifest_, spine);
}

std::vector<ZipEntry> BookBuilder::entries() const {
  // EPUB requires the mimetype entry to come first and to be stored uncompressed, so the added
  // files go behind these three, in the order of the calls.
  std::vector<ZipEntry> all = {
      {.name = "mimetype", .content = "application/epub+zip", .packing = ZipEntry::Packing::Stored},
      {.name = "META-INF/container.xml", .content = std::string(kContainer)},
      {.name = "OEBPS/package.opf", .content = package_document()},
  };
  all.insert(all.end(), files_.begin(), files_.end());
  return all;
}

// Changes nothing in the builder, so a test can build, add more and build again.
std::vector<std::uint8_t> BookBuilder::build() const { return make_zip(entries()); }

}  // namespace vesk::testing
