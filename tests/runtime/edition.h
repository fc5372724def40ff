// Books opened and laid out for tests, on a page where sizes can be counted: at 20 px an ideograph is 20 px wide, a
// digit 10 and a space 5, and the content box holds four lines of ten ideographs.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>

#include "runtime/locate/exact_range.h"
#include "runtime/runtime_document.h"
#include "runtime/search/search.h"
#include "support/book_builder.h"
#include "support/test_fonts.h"

namespace vesk {

void PrintTo(const Rect& rect, std::ostream* out);

}  // namespace vesk

namespace vesk::runtime {

inline constexpr std::string_view kVertical = "html { writing-mode: vertical-rl }";

inline std::string message_of(const std::string& error) { return error; }
std::string message_of(const auto& error) { return error.message; }

template <typename T, typename Error>
T must(std::expected<T, Error> result) {
  if (!result) throw std::runtime_error(message_of(result.error()));
  return std::move(*result);
}

std::string error_of(const auto& result) { return result ? "no error" : message_of(result.error()); }

// 240 by 160 px with margins of 20.
LayoutConfig small_page();

// Chapters added to it have lines of 30 px, paragraphs that break anywhere and no margins, and then `css`.
testing::BookBuilder plain_book(std::string_view css = {});

// A paragraph for each of `count` lines, which read "1", "2" and so on.
std::string numbered_lines(int count);

RuntimePinnedFontFaceInput pinned_face(testing::TestFont font, GenericRole role = GenericRole::Serif,
                                       std::string_view language = {});

// With Latin, Japanese and Arabic faces.
std::shared_ptr<RuntimeDocument> open_book(Bytes epub);

// A revision, with the document that holds it. Whatever fails throws.
class Edition {
 public:
  Edition(std::shared_ptr<RuntimeDocument> document, const RuntimeRevisionSummary& summary);

  static Edition of_book(std::shared_ptr<RuntimeDocument> document, const LayoutConfig& layout = small_page());
  static Edition of_book(const testing::BookBuilder& book, const LayoutConfig& layout = small_page());
  static Edition of_chapter(std::shared_ptr<RuntimeDocument> document, std::size_t chapter,
                            const LayoutConfig& layout = small_page());
  // A book of the one chapter "a.xhtml", which can show "pic.png" of 40 by 20 px.
  static Edition of_body(std::string_view body, std::string_view css = {});

  RuntimeDocument& document() const { return *document_; }
  const RuntimeRevisionHandle& handle() const { return handle_; }
  RuntimeRevision& revision() const;
  FragmentBuiltLayout& layout() const { return revision().built_layout; }

  const SearchPageText& text(std::size_t page) const;
  std::vector<std::string> page_texts() const;
  // Good until a few other pages have been asked for.
  const PageArtifact& artifact(std::size_t page) const { return must(layout().page(page)).artifact(); }
  std::string painted(std::size_t page) const;

  std::optional<std::size_t> page_of(RuntimeSourceLocator locator) const;
  RuntimeSourceLocator reading_anchor(std::size_t page) const;
  std::vector<RuntimeSearchResult> search(const RuntimeSearchRequest& request) const;
  std::expected<RuntimeExactSourceRange, ExactRangeFailure> exact_range(const RuntimeSourceRange& range,
                                                                        std::string href = "a.xhtml") const;
  // What the source reads where the locator's range lies.
  std::string source_text(const RuntimeSourceLocator& locator) const;

 private:
  std::shared_ptr<RuntimeDocument> document_;
  RuntimeRevisionHandle handle_;
  mutable std::map<std::size_t, SearchPageText> texts_;
};

std::vector<Rect> rects_of(std::span<const TextRangeRect> pieces);
std::vector<Rect> rects_of(const RuntimeExactSourceRange& range);

}  // namespace vesk::runtime
