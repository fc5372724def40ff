// A font file, as one of a publication's fonts and as the face that a host pins.

#include "fuzz/common/checks.h"
#include "fuzz/common/small_book.h"
#include "fuzz/common/small_font.h"
#include "fuzz/target.h"

namespace vesk::fuzz {
namespace {

constexpr std::string_view kSheet =
    "@font-face{font-family:F;src:url(f.ttf)}body{font-family:F}p{text-align:justify;margin:0}"
    "b{letter-spacing:1px;text-decoration:underline;font-size:2ex}";

// Something of each kind that is shaped or measured in a way of its own.
constexpr std::string_view kBody =
    "<p>A fine AVA &amp; e\u0301\u0302 <b>fit</b><sup>1</sup> אב سلام कि 😀 「あ」「い」、。う</p>"
    "<ol><li><ruby>あ<rt>fi いうえ</rt></ruby><span style='display:inline-block'>x</span></li></ol>";

void run(ByteSpan input) {
  const auto pinned = runtime::RuntimePinnedFontPolicy::from_input({{face_input({input.begin(), input.end()})}});
  testing::BookBuilder book;
  book.stylesheet("a.css", kSheet).resource("f.ttf", "font/ttf", input).chapter("a.xhtml", kBody);
  const auto document = open_book(stored_archive(book.entries()), pinned ? *pinned : small_font_policy());
  require(document != nullptr, "no font keeps a book from opening");
  check_book(*document);
}

}  // namespace

const Target kFont{"font", run, [] { return std::vector{small_font(), small_font_collection()}; }};

}  // namespace vesk::fuzz
