/*
 * Supplies one constant style sheet as text, which has no effect until a caller parses it. Its
 * rules lean on order and specificity in the CSS cascade: broad rules set a default, and later or
 * more specific ones change it for some elements.
 */
#include "style/chapter/user_agent_sheet.h"

namespace vesk::style {

// The view points at a string literal, which lives as long as the program, so callers may keep it
// without a copy. The text begins at once with its @namespace rule, with no line break before it.
std::string_view user_agent_sheet() {
  // @namespace has to come before the style rules, or CSS ignores it. It limits the selectors to
  // XHTML elements, so a `title` inside SVG is not hidden. `dl dl` clears its margins although the
  // plain `dl` rule comes later, as two type selectors outweigh one. `bdo[dir]` is named beside
  // `bdo` because `*[dir="ltr" i]` outweighs a bare type selector. Margins in em follow the
  // element's own font size: an h1 in 16px text is 32px in size, with margins of 0.67 * 32 =
  // 21.44px.
  return R"css(@namespace url("http://www.w3.org/1999/xhtml");

html, body, address, article, aside, blockquote, center, details, dialog, div, dl, dt, dd, fieldset, figcaption,
figure, footer, form, h1, h2, h3, h4, h5, h6, header, hgroup, hr, legend, listing, main, menu, dir, nav, ol, p, plaintext,
pre, search, section, summary, ul, xmp { display: block; }
area, base, basefont, datalist, head, link, meta, noembed, noframes, param, rp, script, style, template,
title { display: none; }
*[hidden] { display: none; }
dialog:not([open]) { display: none; }
li { display: list-item; }
details > summary:first-of-type { display: list-item; }

table { display: table; box-sizing: border-box; border-collapse: separate; border-spacing: 2px; text-indent: 0; }
caption { display: table-caption; text-align: -moz-center; }
col { display: table-column; }
colgroup { display: table-column-group; }
tbody { display: table-row-group; vertical-align: middle; }
thead { display: table-header-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
tr { display: table-row; vertical-align: middle; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }

body { margin: 0; }
h1 { font-size: 2em; font-weight: bold; margin-block: 0.67em; }
h2 { font-size: 1.5em; font-weight: bold; margin-block: 0.83em; }
h3 { font-size: 1.17em; font-weight: bold; margin-block: 1em; }
h4 { font-size: 1em; font-weight: bold; margin-block: 1.33em; }
h5 { font-size: 0.83em; font-weight: bold; margin-block: 1.67em; }
h6 { font-size: 0.67em; font-weight: bold; margin-block: 2.33em; }
p { margin-block: 1em; }
blockquote { margin-block: 1em; margin-inline: 40px; }
listing, plaintext, pre, xmp { font-family: monospace; white-space: pre; margin-block: 1em; }
code { font-family: monospace; }
address, cite, dfn, em, i, var { font-style: italic; }
strong, b, th { font-weight: bold; }
th { text-align: center; }
center { text-align: -moz-center; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
small { font-size: smaller; }
big { font-size: larger; }
mark { background-color: yellow; color: black; }

dir, menu, ul { margin-block: 1em; padding-inline-start: 40px; list-style-type: disc; }
ol { margin-block: 1em; padding-inline-start: 40px; list-style-type: decimal; }
li { margin-block: 0; }
:is(dir, menu, ol, ul) :is(dir, menu, ul) { list-style-type: circle; }
:is(dir, menu, ol, ul) :is(dir, menu, ol, ul) :is(dir, menu, ul) { list-style-type: square; }
ol ol, ol ul, ul ol, ul ul, dl ol, dl ul, ol dl, ul dl, dl dl { margin-block: 0; }
dl { margin-block: 1em; }
dd { margin-inline-start: 40px; }

figure { margin-block: 1em; margin-inline: 40px; }
hr { margin-block: 0.5em; }
sup { vertical-align: super; font-size: smaller; }
sub { vertical-align: sub; font-size: smaller; }
img { object-fit: contain; }
a:any-link { color: rgb(0, 0, 238); text-decoration: underline; }

address, blockquote, center, div, figure, figcaption, footer, form, header, hr, legend, listing, main, p, plaintext,
pre, summary, xmp, article, aside, h1, h2, h3, h4, h5, h6, hgroup, nav, search, section, table, caption, colgroup, col,
thead, tbody, tfoot, tr, td, th, dir, dd, dl, dt, menu, ol, ul, li, bdi, output, *[dir="ltr" i], *[dir="rtl" i],
*[dir="auto" i] { unicode-bidi: isolate; }
bdo, bdo[dir] { unicode-bidi: isolate-override; }
rt { font-size: 50%; }
)css";
}

}  // namespace vesk::style
