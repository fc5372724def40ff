// A chapter with its style sheet and a layout, all the way to encoded display lists.

#include "base/ascii.h"
#include "base/number.h"
#include "fuzz/common/chapter_input.h"
#include "fuzz/common/checks.h"
#include "fuzz/common/small_book.h"
#include "fuzz/common/small_font.h"
#include "fuzz/target.h"
#include "reader/layout_request.h"
#include "runtime/search/search.h"
#include "support/test_fonts.h"

namespace vesk::fuzz {
namespace {

// Lays a chapter out twice, on pages of the requested size and on pages this many times as wide
// and high, and compares the two. The input is split into body, style sheet and layout, from which
// a book is built and opened. If the small pages can be laid out, their text, spreads and search
// results are checked. If they cannot, the large pages help to tell a fair refusal from pagination
// that does not end.
constexpr double kLargePageScale = 1000;

// Verified once, since hashing them takes far longer than a chapter does.
const runtime::RuntimePinnedFontPolicy& real_fonts() {
  using enum runtime::GenericRole;
  using enum testing::TestFont;
  static const auto policy = runtime::RuntimePinnedFontPolicy::from_input({{
      face_input(*font_bytes(Tinos), Serif),
      face_input(*font_bytes(IpaexMincho), SansSerif),
      face_input(*font_bytes(NotoNaskhArabic), Monospace),
  }});
  return policy.value();
}

Bytes book_of(const ChapterInput& input) {
  static const auto resources = testing::BookBuilder()
                                    .stylesheet("fonts.css", "@font-face{font-family:small;src:url(small.ttf)}")
                                    .resource("small.ttf", "font/ttf", small_font())
                                    .image("dot.png", 1, 1)
                                    .image("wide.png", 300, 20)
                                    .image("tall.png", 20, 300);
  return stored_archive(
      testing::BookBuilder(resources).stylesheet("a.css", input.css).chapter("a.xhtml", input.body).entries());
}

// Reads words by position: width, height, margin, font size, ratio, pages per spread and line
// height. A word that is missing or no number leaves a default, so "300 200 5" gives a viewport of
// 300 by 200 with margins of 5. Ranges are not checked here; reader::layout_config may refuse the
// result, and run then stops.
reader::ReaderLayout layout_of(const ChapterInput& input) {
  const std::vector<std::string_view> words = split_ascii_whitespace(input.layout);
  const auto number = [&](std::size_t i) { return i < words.size() ? parse_double(words[i]) : std::nullopt; };
  reader::ReaderLayout layout = small_layout();
  layout.viewport_width = number(0).value_or(layout.viewport_width);
  layout.viewport_height = number(1).value_or(layout.viewport_height);
  layout.margin_top = layout.margin_right = layout.margin_bottom = layout.margin_left = number(2).value_or(0);
  layout.root_font_size = number(3).value_or(layout.root_font_size);
  layout.render_ratio = number(4).value_or(1);
  if (number(5) == 2) layout.spread_mode = reader::ReaderSpreadMode::Double;
  layout.line_height_override = number(6);
  return layout;
}

runtime::LayoutConfig with_large_pages(runtime::LayoutConfig layout) {
  // The viewport and the page have to grow together. Margins and font size stay, so a width of 200
  // becomes 200000 while the text keeps its size.
  for (double* length : {&layout.viewport_width, &layout.viewport_height, &layout.page_width, &layout.page_height}) {
    *length *= kLargePageScale;
  }
  return layout;
}

// Whatever a search finds has a place on the pages.
void check_search(runtime::RuntimeDocument& document, runtime::FragmentBuiltLayout& pages) {
  for (auto& hit : runtime::search_revision(document.sources(), pages, {.query = "e", .limit = 3})) {
    // A hit may come without a locator, and then there is no place to check.
    if (!hit.locator) continue;
    const auto found = runtime::resolve_source_locator(document.sources(), pages, std::move(*hit.locator));
    require(found && found->position, "a search result lies on a page", hit.context);
  }
}

void run(ByteSpan bytes) {
  const ChapterInput input = ChapterInput::split(as_text(bytes));
  const reader::ReaderLayout request = layout_of(input);
  const auto layout = reader::layout_config(request);
  const auto document = layout ? open_book(book_of(input), real_fonts()) : nullptr;
  if (!document) return;

  // The same chapter on pages that hardly ever break is the measure for the one on small pages, unless a media query
  // can tell them apart.
  const auto revision = lay_out(*document, *layout);
  const auto unbroken = lay_out(*document, with_large_pages(*layout));
  // Looks for the word anywhere in the input, even in plain text. That gives up some comparisons
  // but raises no false alarm over a media query written out in any case.
  const bool comparable = unbroken && !to_ascii_lower(as_text(bytes)).contains("media");
  if (!revision) {
    const std::string& message = revision.error().message;
    // Content that fits one large page is finite and small, so a complaint that pagination went on
    // without exhausting it cannot be fair. Other errors are accepted. The pointer may be followed
    // because comparable implies that unbroken holds a value.
    const bool fits_one_page = comparable && (*unbroken)->built_layout.page_count() == 1;
    require(!(fits_one_page && message.contains("without exhausting")), "pagination ends", message);
    return;
  }

  runtime::FragmentBuiltLayout& pages = (*revision)->built_layout;
  const std::size_t shown = check_text_is_shown_once(pages);
  // The second count is only taken when comparable is true, as unbroken may hold an error
  // otherwise.
  require(!comparable || shown == check_text_is_shown_once((*unbroken)->built_layout), "no break loses text");
  check_spreads(*document, **revision, request.render_ratio);
  check_search(*document, pages);
}

}  // namespace

const Target kChapter{"chapter", run};

}  // namespace vesk::fuzz
