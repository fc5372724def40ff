/*
 * Splits the floor into preparation and timing. The constructor parses the book, compresses its
 * chapters afresh, gathers their paragraphs and picks a face for each, all untimed. seconds() then
 * works only from what was stored, so it can be repeated at will and leaves the object unchanged.
 * Library objects are held by owning pointers and made before the clock starts.
 */
#include "bench/floor.h"

#include <algorithm>
#include <memory>

#include <hb.h>
#include <libdeflate.h>
#include <unicode/ubrk.h>

#include "base/utf16.h"
#include "bench/reading.h"
#include "bench/table.h"
#include "publication/archive/epub_archive.h"
#include "publication/loaded_document.h"
#include "publication/resources/paths.h"

namespace vesk::bench {
namespace {

// Turns a null from a C library into an exception, so callers can use the pointer unchecked.
template <class T>
std::unique_ptr<T, void (*)(T*)> own(T* object, void (*destroy)(T*)) {
  if (object == nullptr) throw std::runtime_error("a library could not make an object");
  return {object, destroy};
}

using Font = std::unique_ptr<hb_font_t, void (*)(hb_font_t*)>;

std::vector<Font> pinned_fonts() {
  std::vector<Font> fonts;
  for (const host::PinnedFace& pinned : pinned_faces()) {
    const std::string_view bytes = as_text(pinned.bytes());
    // The blob and the face may be released after each round, because HarfBuzz counts references
    // and the font keeps what it needs. The bytes themselves are not copied, so the pinned faces
    // must outlive the fonts.
    const auto blob = own(
        hb_blob_create(bytes.data(), static_cast<unsigned>(bytes.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr),
        hb_blob_destroy);
    const auto face = own(hb_face_create(blob.get(), 0), hb_face_destroy);
    fonts.push_back(own(hb_font_create(face.get()), hb_font_destroy));
  }
  return fonts;
}

std::size_t best_face(const std::vector<Font>& fonts, std::u16string_view text) {
  const auto coverage = [text](const Font& font) {
    hb_codepoint_t glyph = 0;
    return std::ranges::count_if(text, [&](char16_t c) { return hb_font_get_nominal_glyph(font.get(), c, &glyph); });
  };
  // The first of equals wins: counts of 40, 55 and 55 give 1.
  return std::ranges::max_element(fonts, {}, coverage) - fonts.begin();
}

// The last paragraph is the one being filled; a block ends it.
void collect_paragraphs(const std::vector<publication::DocumentNode>& nodes, std::vector<std::u16string>& paragraphs) {
  // `paragraphs` must not be empty on entry, since text goes to its last string. If div and p are
  // both blocks, `<div>a<p>b</p>c</div>` turns one empty string into "", "a", "b", "c", ""; the
  // caller skips the blank ones.
  for (const publication::DocumentNode& node : nodes) {
    if (node.text() != nullptr) append_utf16(paragraphs.back(), node.text()->text);
    if (node.block() != nullptr) paragraphs.emplace_back();
    if (node.element() != nullptr) collect_paragraphs(node.element()->children, paragraphs);
    if (node.block() != nullptr) paragraphs.emplace_back();
  }
}

std::string package_directory(const publication::EpubArchive& archive) {
  // The first entry ending in `.opf` decides, and chapter hrefs are joined to its directory.
  for (std::size_t entry = 0; entry < archive.entry_count(); ++entry) {
    const std::string& name = archive.entry_name(entry);
    if (name.ends_with(".opf")) return std::string(publication::directory_of(name));
  }
  return {};
}

Bytes deflate(std::string_view text) {
  constexpr int kUsualLevel = 6;
  const auto compressor = own(libdeflate_alloc_compressor(kUsualLevel), libdeflate_free_compressor);
  // Room for the worst case, so compression cannot run out of space; the result is then cut to its
  // real size.
  Bytes deflated(libdeflate_deflate_compress_bound(compressor.get(), text.size()));
  deflated.resize(
      libdeflate_deflate_compress(compressor.get(), text.data(), text.size(), deflated.data(), deflated.size()));
  return deflated;
}

void shape(hb_font_t* font, hb_buffer_t* buffer, std::u16string_view text) {
  hb_buffer_clear_contents(buffer);
  hb_buffer_add_utf16(buffer, reinterpret_cast<const std::uint16_t*>(text.data()), static_cast<int>(text.size()), 0,
                      -1);
  // Clearing the buffer also dropped script, direction and language, so they must be guessed again
  // for each text.
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(font, buffer, nullptr, 0);
}

void find_breaks(UBreakIterator* breaker, std::u16string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  ubrk_setText(breaker, text.data(), static_cast<std::int32_t>(text.size()), &status);
  // The positions are not needed; going on to the end makes ICU examine the whole text.
  while (ubrk_next(breaker) != UBRK_DONE) {
  }
}

}  // namespace

Floor::Floor(const Bytes& epub) {
  // The same bytes are opened twice: the archive yields each chapter's source, the document its
  // parsed nodes.
  const auto archive = must(publication::EpubArchive::open(epub));
  auto document = must(publication::open_document_with_chapter_loading_owned(epub));
  const std::string directory = package_directory(archive);
  const std::vector<Font> fonts = pinned_fonts();

  std::size_t longest = 0;
  for (std::size_t position = 0; position < document.chapters().size(); ++position) {
    const auto chapter = must(document.parsed_chapter(position));
    const std::string source = must(archive.read_text(publication::join_epub_href(directory, chapter->href)));
    // The full size is kept because a raw DEFLATE stream does not record it and decompression
    // needs it.
    files_.push_back({deflate(source), source.size()});

    std::vector<std::u16string> texts(1);
    collect_paragraphs(chapter->parse->nodes, texts);
    std::size_t length = 0;
    for (const std::u16string& text : texts) {
      // Blank paragraphs count neither as work nor as length.
      if (text.find_first_not_of(u" \n") == std::u16string::npos) continue;
      paragraphs_.push_back({text, best_face(fonts, text)});
      length += text.size();
    }
    text_length_ += length;
    // Must come before `longest` is raised. Of chapters with 500, 900 and 900 units the second is
    // kept; a book without text leaves the href empty.
    if (length > longest) longest_chapter_ = chapter->href;
    longest = std::max(longest, length);
  }
}

double Floor::seconds() const {
  const auto inflater = own(libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
  // In the same order as in the constructor, so the stored face indices still fit.
  const std::vector<Font> fonts = pinned_fonts();
  const auto buffer = own(hb_buffer_create(), hb_buffer_destroy);
  UErrorCode status = U_ZERO_ERROR;
  const auto breaker = own(ubrk_open(UBRK_LINE, "", nullptr, 0, &status), ubrk_close);

  return cpu_seconds([&] {
    Bytes text;
    for (const auto& [deflated, size] : files_) {
      text.resize(size);
      // With no place given for the actual size, libdeflate expects the output to fill exactly
      // `size` bytes.
      libdeflate_deflate_decompress(inflater.get(), deflated.data(), deflated.size(), text.data(), size, nullptr);
    }
    for (const Paragraph& paragraph : paragraphs_) {
      shape(fonts[paragraph.face].get(), buffer.get(), paragraph.text);
      find_breaks(breaker.get(), paragraph.text);
    }
  });
}

}  // namespace vesk::bench
