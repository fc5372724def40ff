// Style sheets: the gate, imports, parsing, matching, the cascade and the style tables. The input is main.css and,
// after a form feed, other.css, for the first to import.

#include "base/utf8.h"
#include "css/cascade/stylesheet.h"
#include "css/url.h"
#include "fuzz/target.h"
#include "publication/xhtml/parse.h"
#include "style/chapter/publication_styler.h"
#include "support/book_builder.h"

namespace vesk::fuzz {
namespace {

const publication::ParseResult& chapter() {
  static const auto parsed = publication::parse_xhtml_with_source(testing::xhtml_document(
      R"(<div id="a" class="a b" lang="en-GB"><h1 title="a b-c">A</h1><p dir="rtl" style="top:var(--a);">B )"
      R"(<a href="#a" epub:type="note">C</a><img src="a.png"/></p><p class="b"/></div>)"
      R"(<ul><li>D</li><li xml:lang="ja"><ruby>E<rt>F</rt></ruby></li></ul><table><tr><td>G</td></tr></table>)"
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="1"><image xlink:href="a.png"/></svg><input disabled=""/>)",
      R"(<link rel="stylesheet" href="main.css"/>)"));
  return parsed.value();
}

void run(ByteSpan input) {
  const std::string text = to_utf8_lossy(as_text(input));
  const std::size_t end_of_main = std::min(text.find('\f'), text.size());
  const publication::LoadedTextResource sheets[] = {
      {"main.css", std::make_shared<const std::string>(text, 0, end_of_main)},
      {"other.css", std::make_shared<const std::string>(text, end_of_main)},
  };
  style::PublicationStyler styler(sheets);
  std::ignore = styler.resolve_prepared_chapter_style("a.xhtml", chapter(), style::StyleViewport{400, 600}, {});

  const publication::LoadedBinaryResource fonts[] = {{.href = "s.ttf"}};
  styler.font_face_sources(fonts);

  // The gate keeps escapes from the parser, which has to be safe without it.
  if (text.contains('\\')) css::Stylesheet::parse(text, css::Url::parse("https://book.invalid/main.css").value());
}

}  // namespace

const Target kCss{"css", run};

}  // namespace vesk::fuzz
