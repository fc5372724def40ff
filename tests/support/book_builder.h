#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "support/zip_builder.h"

namespace vesk::testing {

// Makes an EPUB 3 file in memory. Hrefs are relative to the package directory, "OEBPS/".
//
//   BookBuilder().stylesheet("a.css", "p { margin: 0 }").chapter("one.xhtml", "<p>Hello</p>").build()
class BookBuilder {
 public:
  BookBuilder& title(std::string_view text);       // "A Test Book" unless set
  BookBuilder& language(std::string_view tag);     // "en" unless set
  BookBuilder& identifier(std::string_view text);  // "urn:test:book" unless set
  BookBuilder& creator(std::string_view name);

  // A spine item whose body is `body`, with no white space around it. It links every sheet added before it, and has
  // the epub and xlink prefixes declared. Spine items have the ids "c0", "c1", ... in the order of adding.
  BookBuilder& chapter(std::string_view href, std::string_view body);
  enum class Encoding { Utf16LittleEndian, Utf16BigEndian, Windows1252 };
  // A spine item as `chapter` writes it, but in another encoding, which its XML declaration names: UTF-16 with a
  // byte-order mark, or windows-1252, in which the body may hold only what that encoding has.
  BookBuilder& encoded_chapter(std::string_view href, std::string_view body, Encoding encoding);
  // A spine item whose file is exactly `text`.
  BookBuilder& raw_chapter(std::string_view href, std::string_view text);
  // One more spine item for an id that is already there.
  BookBuilder& itemref(std::string_view idref);
  // Marks the last spine item linear="no".
  BookBuilder& non_linear();

  BookBuilder& stylesheet(std::string_view href, std::string_view css);
  BookBuilder& resource(std::string_view href, std::string_view media_type, std::string_view content);
  BookBuilder& resource(std::string_view href, std::string_view media_type, std::span<const std::uint8_t> content);
  // A valid grey PNG of that size.
  BookBuilder& image(std::string_view href, std::uint32_t width, std::uint32_t height);
  // A navigation document, "nav.xhtml", whose list holds `items`: `<li><a href="one.xhtml">One</a></li>`.
  BookBuilder& contents(std::string_view items);

  // A manifest item without a file, and a file (at a path from the archive's root) without a manifest item.
  BookBuilder& manifest_item(std::string_view href, std::string_view media_type, std::string_view properties = {});
  BookBuilder& file(std::string_view path, std::string_view content);

  // The archive's entries, for tests that damage them before `make_zip`.
  [[nodiscard]] std::vector<ZipEntry> entries() const;
  [[nodiscard]] std::vector<std::uint8_t> build() const;

 private:
  [[nodiscard]] std::string chapter_text(std::string_view href, std::string_view body) const;

  struct ItemRef {
    std::string idref;
    bool linear = true;
  };

  void add_item(std::string_view id, std::string_view href, std::string_view media_type, std::string_view properties);
  [[nodiscard]] std::string package_document() const;

  std::string title_ = "A Test Book";
  std::string language_ = "en";
  std::string identifier_ = "urn:test:book";
  std::string creator_;
  std::string manifest_;
  std::size_t chapter_count_ = 0;
  std::size_t resource_count_ = 0;
  std::vector<ItemRef> spine_;
  std::vector<std::string> stylesheets_;
  std::vector<ZipEntry> files_;
};

// A whole XHTML document around `body`, as `BookBuilder::chapter` writes it.
[[nodiscard]] std::string xhtml_document(std::string_view body, std::string_view head = {});

// A valid grey PNG file.
[[nodiscard]] std::string png_image(std::uint32_t width, std::uint32_t height);

}  // namespace vesk::testing
