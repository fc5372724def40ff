/*
 * Makes the books, faces and page sizes that tests lay out, and answers questions about the
 * result. An Edition holds the document and a handle, and looks the revision up again whenever it
 * needs the layout. Errors from the runtime are mostly turned into exceptions by must, so a test
 * can chain calls without checking them; where a failure is itself of interest, it is returned.
 */
#include "runtime/edition.h"

#include <fmt/core.h>

#include "support/display_dump.h"

namespace vesk {

// googletest finds this through the namespace of Rect, so it has to stay in vesk. A failed
// comparison then shows "20,20 40x20".
void PrintTo(const Rect& rect, std::ostream* out) {
  *out << fmt::format("{},{} {}x{}", rect.x, rect.y, rect.width, rect.height);
}

}  // namespace vesk

namespace vesk::runtime {

using testing::BookBuilder;
using testing::TestFont;

// The margins leave 200 by 120 px: ten ideographs of 20 px across, and four of the 30 px lines
// that plain_book sets.
LayoutConfig small_page() {
  return {.viewport_width = 240,
          .viewport_height = 160,
          .page_width = 240,
          .page_height = 160,
          .margin_top = 20,
          .margin_right = 20,
          .margin_bottom = 20,
          .margin_left = 20,
          .root_font_size = 20};
}

BookBuilder plain_book(std::string_view css) {
  // Doubled braces are fmt's way to write one. The caller's css is an argument, so its own braces
  // stay single, and it comes last so that it wins over rules of equal weight.
  return BookBuilder().stylesheet("plain.css",
                                  fmt::format("body {{ line-height: 30px; orphans: 1; widows: 1 }} "
                                              "p, h1, ul, pre, blockquote {{ margin: 0; font-size: 1em }} {}",
                                              css));
}

std::string numbered_lines(int count) {
  std::string body;
  for (int line = 1; line <= count; ++line) body += fmt::format("<p>{}</p>", line);
  return body;
}

RuntimePinnedFontFaceInput pinned_face(TestFont font, GenericRole role, std::string_view language) {
  const SharedBytes bytes = testing::font_bytes(font);
  // The digest is worked out from the same bytes, so it matches them.
  RuntimePinnedFontFaceInput face{.bytes = *bytes, .expected_sha256 = to_hex(sha256(*bytes)), .role = role};
  if (!language.empty()) face.language = must(RuntimePinnedFontLanguageTag::parse(language));
  return face;
}

std::shared_ptr<RuntimeDocument> open_book(Bytes epub) {
  // Built at the first call and shared by later ones. A policy refuses two faces with the same
  // role and language, so the three faces, which name no language, each take a role of their own.
  static const RuntimePinnedFontPolicy policy = must(RuntimePinnedFontPolicy::from_input(
      {{pinned_face(TestFont::Tinos), pinned_face(TestFont::IpaexMincho, GenericRole::SansSerif),
        pinned_face(TestFont::NotoNaskhArabic, GenericRole::Monospace)}}));
  return std::make_shared<RuntimeDocument>(must(publication::open_document_with_chapter_loading_owned(std::move(epub))),
                                           policy);
}

Edition::Edition(std::shared_ptr<RuntimeDocument> document, const RuntimeRevisionSummary& summary)
    : document_(std::move(document)), handle_(summary.handle) {}

Edition Edition::of_book(std::shared_ptr<RuntimeDocument> document, const LayoutConfig& layout) {
  // The document must not be moved into the first place: a braced list is evaluated from left to
  // right, and the second place still calls it.
  return {document, must(document->create_revision(layout))};
}

Edition Edition::of_book(const BookBuilder& book, const LayoutConfig& layout) {
  return of_book(open_book(book.build()), layout);
}

Edition Edition::of_chapter(std::shared_ptr<RuntimeDocument> document, std::size_t chapter,
                            const LayoutConfig& layout) {
  // With nothing but the href set, the locator means the start of the chapter.
  const RuntimeSourceLocator start{.href = document->sources().href_of(chapter)};
  return {document, must(document->create_chapter_local_revision({layout, start, chapter})).summary};
}

Edition Edition::of_body(std::string_view body, std::string_view css) {
  return of_book(plain_book(css).chapter("a.xhtml", body).image("pic.png", 40, 20));
}

// A handle that the document turns down throws here, and so in whatever method asks for the
// layout.
RuntimeRevision& Edition::revision() const { return *must(document_->revisions().validate_revision_handle(handle_)); }

const SearchPageText& Edition::text(std::size_t page) const {
  const FragmentBackendChapter* chapter = layout().chapter_of_page(page);
  if (chapter == nullptr) throw std::runtime_error(unknown_page(page).error());
  // A map does not move its entries, so a reference handed out earlier stays good while other
  // pages are added. The text kept for a page is the one from the first call.
  return texts_.try_emplace(page, chapter->text_of(page).unpack()).first->second;
}

std::vector<std::string> Edition::page_texts() const {
  std::vector<std::string> texts;
  for (std::size_t page = 0; page < layout().page_count(); ++page) texts.push_back(text(page).text);
  return texts;
}

std::string Edition::painted(std::size_t page) const {
  // The paint becomes a string, so that pages of two editions can be compared with ==.
  return testing::dump(*must(must(layout().page(page)).commands_for(2)), testing::Clusters::Shown);
}

std::optional<std::size_t> Edition::page_of(RuntimeSourceLocator locator) const {
  // A locator that cannot be resolved throws, while one that resolves to no position gives
  // nullopt.
  const auto position = must(resolve_source_locator(document_->sources(), layout(), std::move(locator))).position;
  return position ? std::optional(position->page_index) : std::nullopt;
}

RuntimeSourceLocator Edition::reading_anchor(std::size_t page) const {
  return must(get_page_reading_anchor(document_->sources(), layout(), page)).locator;
}

std::vector<RuntimeSearchResult> Edition::search(const RuntimeSearchRequest& request) const {
  return search_revision(document_->sources(), layout(), request);
}

std::expected<RuntimeExactSourceRange, ExactRangeFailure> Edition::exact_range(const RuntimeSourceRange& range,
                                                                               std::string href) const {
  // The two steps fail differently: a range that cannot be prepared from the source throws, and
  // one that cannot be found in the layout is returned as an error for the test to look at.
  return resolve_prepared_in(layout(), must(prepare_exact_source_range(document_->sources(), std::move(href), range)));
}

std::string Edition::source_text(const RuntimeSourceLocator& locator) const {
  // Stops after the first step of exact_range, so the layout is not consulted. value() throws for
  // a locator without a range.
  return must(prepare_exact_source_range(document_->sources(), locator.href, locator.source_range.value()))
      .expected_text;
}

// Both overloads keep the order and drop all but the rectangles, which lets a range found in a
// page's text be compared with one found from the source.
std::vector<Rect> rects_of(std::span<const TextRangeRect> pieces) {
  std::vector<Rect> rects;
  for (const TextRangeRect& piece : pieces) rects.push_back(piece.rect);
  return rects;
}

std::vector<Rect> rects_of(const RuntimeExactSourceRange& range) {
  std::vector<Rect> rects;
  for (const ExactSourceRect& rect : range.rects) rects.push_back(rect.piece.rect);
  return rects;
}

}  // namespace vesk::runtime
