/*
 * Parses XHTML, tag soup and plain XML into a source arena and compares the result with trees
 * written out as short strings. A dump walks the arena from a node through its child and sibling
 * links, checking them on the way, so a row that compares trees also tests the structure beneath.
 * Other tests cover the limits on depth and node count, the storage of namespaces, and the
 * optional ids that serve as links.
 */
#include "source/source_tree.h"

#include <algorithm>

#include <fmt/core.h>
#include <gmock/gmock.h>

#include "base/invariant.h"
#include "support/repeat.h"

namespace vesk::source {
namespace {

using namespace std::string_view_literals;

using testing::nest;
using testing::repeat;

// An attribute in no namespace, and an element in XHTML's, are written by their local name alone; an element in no
// namespace with "{}".
std::string dump(const QName& name, std::string_view plain) {
  // The caller says which namespace goes without a mark, and this comes first so that it wins over
  // the prefixes below. With the XHTML namespace as plain, a paragraph in it is "p" and one in no
  // namespace "{}p"; with an empty plain, an attribute in no namespace is bare.
  if (name.namespace_uri == plain) return std::string(name.local);
  if (name.namespace_uri == kSvgNamespace) return fmt::format("svg:{}", name.local);
  if (name.namespace_uri == kMathMlNamespace) return fmt::format("math:{}", name.local);
  // Doubled braces are literal ones to fmt, so the namespace "Q" and the name "c" give "{Q}c".
  return fmt::format("{{{}}}{}", name.namespace_uri, name.local);
}

// Follows the links, and checks each against its opposite on the way.
std::string dump(const SourceArena& arena, NodeId id) {
  const SourceNode& node = arena.node(id);
  // A text node is a leaf, so it is written at once, in quotes that keep its white space visible.
  if (node.text() != nullptr) return fmt::format("'{}'", node.text()->text);
  // What is not text is taken to be an element, so a dump has to start at the root element or
  // below it, not at the document node.
  std::string text = "(" + dump(node.element()->name, kXhtmlNamespace);
  for (const auto& [name, value] : node.element()->attributes) text += fmt::format(" {}={}", dump(name, ""), value);

  std::optional<NodeId> previous;
  // Nodes lie in document order, so a first child directly follows its parent, and a sibling
  // starts where the subtree before it ends. For "<p>a<i>b</i>c</p>" the document is 0, the
  // paragraph 1, 'a' 2, the italic 3, 'b' 4 and 'c' 5; the italic's subtree ends at 5 and the
  // paragraph's at 6.
  std::uint32_t next_index = id.index + 1;
  // The order in the step matters: previous has to take the child before child moves on to its
  // sibling.
  for (auto child = node.first_child; child; previous = child, child = arena.node(*child).next_sibling) {
    // These are EXPECTs because an ASSERT returns without a value, which a function that returns a
    // string cannot do.
    EXPECT_EQ(child->index, next_index);
    EXPECT_EQ(arena.node(*child).parent, id);
    EXPECT_EQ(arena.node(*child).previous_sibling, previous);
    next_index = arena.node(*child).subtree_end;
    text += " " + dump(arena, *child);
  }
  // With no children this requires the end to be one past the node itself; otherwise it must be
  // the end of the last child.
  EXPECT_EQ(node.subtree_end, next_index);
  return text + ")";
}

// An error gives its message in place of a tree, so one table can hold both the texts that parse
// and those that do not.
std::string parse(std::string_view text) {
  const auto arena = SourceArena::from_xhtml(text);
  return arena ? dump(*arena, SourceArena::root_element()) : arena.error().message();
}

// The start of a tree shows how the text was read. A root such as "({}p" comes from text taken as
// XML, where an element without a declared namespace has none. A tree that starts with "(html
// (body" comes from the HTML reading, which supplies both elements and the XHTML namespace. Entity
// references, CDATA and plain characters join into one text node, but a comment or an instruction
// splits it, and an empty CDATA section makes no node.
TEST(SourceTree, Parses) {
  const struct {
    std::string_view why, text, tree;
  } cases[] = {
      {"pieces of text are one node", "<p>a&amp;b\r\n<![CDATA[<c>&nbsp;]]>&#100;</p>", "({}p 'a&b\n<c>&nbsp;d')"},
      {"comments end a run", "<!--x--><p>a<!--x-->b<?x?>c<![CDATA[]]><i/><![CDATA[]]></p><!--x-->",
       "({}p 'a' 'b' 'c' ({}i))"},
      {"white space is kept", "<p> <b> </b></p>\n", "({}p ' ' ({}b ' '))"},
      {"a byte-order mark outweighs the declared encoding", "\uFEFF<?xml version='1.0' encoding='ISO-8859-1'?><p>é</p>",
       "({}p 'é')"},
      {"attributes keep their order", R"(<p z=" 1" xmlns:e="E" e:z="2" xml:lang="fr"/>)",
       "({}p z= 1 {E}z=2 {http://www.w3.org/XML/1998/namespace}lang=fr)"},
      {"bindings are scoped", R"(<a xmlns="1" xmlns:p="P"><b xmlns="" xmlns:p="Q"><p:c/></b><d x="y"><p:e/></d></a>)",
       "({1}a ({}b ({Q}c)) ({1}d x=y ({P}e)))"},
      {"tag soup", "<!DOCTYPE html><p>a<br>b &c <b><i>d</b></i><hr></u>",
       "(html (body (p 'a' (br) 'b &c ' (b (i 'd'))) (hr)))"},
      {"nothing", "", "invalid XHTML: no element found at 1:1"},
  };
  for (const auto& [why, text, tree] : cases) EXPECT_EQ(parse(text), tree) << why;
}

// What XML refuses is read as HTML reads it, but for text that only looks like a tag: its author meant it as text.
// A link compares as the std::optional<NodeId> that it converts to, from either side.
TEST(SourceTree, LinksCompareAsOptionalIds) {
  // An absent link must differ from a link to node 0, so an index of zero cannot stand for "none".
  // The table holds both to make sure that they are told apart.
  const OptionalNodeId absent;
  const OptionalNodeId first = NodeId{0};
  const struct {
    std::string_view why;
    OptionalNodeId link;
    std::optional<NodeId> id;
  } cases[] = {
      {"absent", absent, std::nullopt},
      {"the first node, whose index is zero", first, NodeId{0}},
      {"another", NodeId{7}, NodeId{7}},
  };
  for (const auto& [why, link, id] : cases) {
    SCOPED_TRACE(why);
    EXPECT_EQ(std::optional<NodeId>(link), id);
    EXPECT_EQ(OptionalNodeId(id), link);
    // Every row is compared with every other, itself included, and std::optional's own equality
    // gives the expected answer. That covers present against absent, both absent, and two
    // different ids.
    for (const auto& other : cases) {
      const bool same = other.id == id;
      EXPECT_EQ(link == other.id, same) << other.why;
      EXPECT_EQ(other.id == link, same) << other.why;
      EXPECT_EQ(link == other.link, same) << other.why;
    }
    EXPECT_EQ(link == std::nullopt, !id);
    // The link may be dereferenced only here, where the id shows that it is present.
    if (id) {
      EXPECT_TRUE(link == *id && link->index == id->index && link.value_or(NodeId{9}) == *id);
    }
  }
  // Reading an absent link raises an invariant stop rather than giving some node. The cast to void
  // discards the result, so that the expression stands as a statement.
  EXPECT_THROW((void)*absent, InvariantStop);
  EXPECT_EQ(absent.value_or(NodeId{9}), NodeId{9});
}

// Formatting left open is opened again in the next block, with its attributes, but at most three
// that are alike. In that row the first paragraph opens four plain bolds and one with class k; the
// second gets the one with the class and three plain ones, because elements with other attributes
// are counted apart. Table cells and objects bound this: what is open outside an object is not
// opened again in it, and what a cell leaves open does not reach the next cell.
TEST(SourceTree, ReadsWhatXmlRefusesAsHtmlDoes) {
  // When formatting ends while a block inside it is still open, the block moves out and takes a
  // copy of the formatting for what it already holds. So "<b>x<p>y</b>z" becomes a bold 'x', then
  // a paragraph with a bold 'y' and a plain 'z'. A block that was closed before the end tag stays
  // inside the bold.
  const struct {
    std::string_view why, text, tree;
  } cases[] = {
      {"a < before a space", "<p>if a < b then</p>", "(html (body (p 'if a < b then')))"},
      {"a < before a digit", "<p>I <3 books</p>", "(html (body (p 'I <3 books')))"},
      {"a < before other signs", "<p>a <= b, c<>d, e <- f, <</p>", "(html (body (p 'a <= b, c<>d, e <- f, <')))"},
      {"a < in a value, and ]]> in text", R"(<p title="a<b">c]]>d</p>)", "(html (body (p title=a<b 'c]]>d')))"},
      {"a </ before a space", "<p>a </ b> c</p>", "(html (body (p 'a </ b> c')))"},
      {"a tag that never ends", R"(<p>a <b c="d<]]></p>)", R"((html (body (p 'a <b c="d<]]></p>'))))"},
      {"a tag that never ends, around a comment", "<p>a <b c=\"d<!-- & \x01 --></p>",
       R"((html (body (p 'a <b c="d<!-- &  --></p>'))))"},

      {"an address", "<p>Live Systems <live@lists.example.org></p>",
       "(html (body (p 'Live Systems <live@lists.example.org>')))"},
      {"a link", "<p>See <https://example.org/a>.</p>", "(html (body (p 'See <https://example.org/a>.')))"},
      {"an end tag of no name", "<p>a</b@c>b</p>", "(html (body (p 'a</b@c>b')))"},

      {"paragraphs", "<body><p>a<p>b<p>c</body>", "(html (body (p 'a') (p 'b') (p 'c')))"},
      {"a paragraph and a block", "<body><p>a<i>b<div>c</div>d</body>",
       "(html (body (p 'a' (i 'b')) (div (i 'c')) (i 'd')))"},
      {"a paragraph and a heading", "<body><p>a<h1>b<h2>c</body>", "(html (body (p 'a') (h1 'b') (h2 'c')))"},
      {"a paragraph around an object", "<body><p>a<object><div>b</div></object>c</p></body>",
       "({}body ({}p 'a' ({}object ({}div 'b')) 'c'))"},
      {"list items", "<ul><li>a<li>b<ul><li>c<li>d</ul><li>e</ul>",
       "(html (body (ul (li 'a') (li 'b' (ul (li 'c') (li 'd'))) (li 'e'))))"},
      {"terms and definitions", "<dl><dt>a<dd>b<p>c<dt>d<dd>e</dl>",
       "(html (body (dl (dt 'a') (dd 'b' (p 'c')) (dt 'd') (dd 'e'))))"},
      {"options", "<select><option>a<option>b<optgroup><option>c</select>",
       "(html (body (select (option 'a') (option 'b') (optgroup (option 'c')))))"},
      {"rows and cells", "<table><thead><tr><th>a<th>b<tbody><tr><td>c<tr><td>d<td><p>e</table>",
       "(html (body (table (thead (tr (th 'a') (th 'b'))) (tbody (tr (td 'c')) (tr (td 'd') (td (p 'e')))))))"},
      {"a table in a cell", "<table><tr><td>a<table><tr><td>b<td>c</table><td>d</table>",
       "(html (body (table (tr (td 'a' (table (tr (td 'b') (td 'c')))) (td 'd')))))"},
      {"ruby", "<ruby><rb>a<rb>b<rt>c<rt>d<rtc>e<rp>(<rt>f<rp>)</ruby>",
       "(html (body (ruby (rb 'a') (rb 'b') (rt 'c') (rt 'd') (rtc 'e' (rp '(') (rt 'f') (rp ')')))))"},
      {"names in any case", "<BODY><P Class=a>x<P>y<SCRIPT>1<2</Script></BODY>",
       "(html (body (p class=a 'x') (p 'y' (script '1<2'))))"},
      {"SVG in its own case", "<body><P><SVG viewBox='0 0 1 1'><linearGradient/></svg></body>",
       "(html (body (p (svg:svg viewBox=0 0 1 1 (svg:linearGradient)))))"},
      {"not the root", "<p>a<p>b</p>c", "(html (body (p 'a') (p 'b') 'c'))"},
      {"what follows the root", "<p>a</p>\n<p>b</p>", "(html (body (p 'a') '\n' (p 'b')))"},

      {"formatting goes on in the next paragraph", "<body><p><b>x<p>y</body>", "(html (body (p (b 'x')) (p (b 'y'))))"},
      {"with its attributes, into a heading", "<body><p><font color=red>x<h1>y</body>",
       "(html (body (p (font color=red 'x')) (h1 (font color=red 'y'))))"},
      {"into a list", "<body><p><b>x<ul><li>y</body>", "(html (body (p (b 'x')) (ul (li (b 'y')))))"},
      {"three alike at most", "<body><p><b><b class=k><b><b><b>x<p>y</body>",
       "(html (body (p (b (b class=k (b (b (b 'x')))))) (p (b class=k (b (b (b 'y')))))))"},
      {"white space between blocks stays plain", "<body><p><i>x</p>\n<p>y</body>",
       "(html (body (p (i 'x')) '\n' (p (i 'y'))))"},
      {"not into a cell, nor past a table", "<body><table><tr><td><b>x<td>y</table>z</body>",
       "(html (body (table (tr (td (b 'x')) (td 'y'))) 'z'))"},
      {"not out of an object", "<body><p><b>x<object>y<b>z</object>w</body>",
       "(html (body (p (b 'x' (object 'y' (b 'z')) 'w'))))"},
      {"around a table", "<body><b>x<table><tr><td>y</td></tr></table>z</body>",
       "(html (body (b 'x' (table (tr (td 'y'))) 'z')))"},
      {"a link ends where the next starts", "<body><p><a href=1>x<a href=2>y<p><a href=3>z</body>",
       "(html (body (p (a href=1 'x') (a href=2 'y')) (p (a href=3 'z'))))"},
      {"misnested formatting", "<body><b><i>x</b>y</i></body>", "(html (body (b (i 'x')) (i 'y')))"},
      {"the end of formatting already closed", "<body><div><b>x</div></b>y</body>", "(html (body (div (b 'x')) 'y'))"},
      {"a paragraph's end without its start", "<body><div>a</p>b</div></body>", "(html (body (div 'a' (p) 'b')))"},
      {"an inline end tag does not close a block", "<body><span><div>x</span>y</div>z</body>",
       "(html (body (span (div 'xy') 'z')))"},
      {"a block's end tag does not close a cell", "<body><div><table><tr><td>x</div>y</table>z</body>",
       "(html (body (div (table (tr (td 'xy'))) 'z')))"},
      {"nor a list item's a list", "<body><ul><li>a<ol><li>b</li></li>c</ol></ul></body>",
       "(html (body (ul (li 'a' (ol (li 'b') 'c')))))"},
      {"a line break's end", "<body><p>a</br>b<b>c<p></br>d</body>",
       "(html (body (p 'a' (br) 'b' (b 'c')) (p (b (br) 'd'))))"},

      {"a value without quotes", "<p class=big id=a/b>x</p>", "(html (body (p class=big id=a/b 'x')))"},
      {"attributes without values", "<td nowrap>x<input disabled></td>",
       "(html (body (td nowrap= 'x' (input disabled=))))"},
      {"a value without quotes in a void element", "<p>a<img src=b.png>c<img src=d/>e</p>",
       "(html (body (p 'a' (img src=b.png) 'c' (img src=d) 'e')))"},
      {"an attribute given twice", R"(<p class="a" id=b class='c'>x</p>)", "(html (body (p class=a id=b 'x')))"},
      {"attributes without space or name", R"(<p a="1"b='2' 3="c" d"e=f =g>x</p>)", "(html (body (p a=1 b=2 'x')))"},
      {"undeclared prefixes", R"(<body o:a="1"><o:p>x</o:p></body>)", "(html (body o:a=1 (o:p 'x')))"},
      {"an undeclared epub prefix", R"(<aside epub:type="footnote">n</aside>)",
       "(html (body (aside {http://www.idpf.org/2007/ops}type=footnote 'n')))"},
      {"a declared prefix beside an undeclared one",
       R"(<a xmlns:e="http://www.idpf.org/2007/ops" e:type="x" epub:type="y" p:q="z"/>)",
       "(html (body (a {http://www.idpf.org/2007/ops}type=x p:q=z)))"},
      {"a reserved prefix", R"(<a xmlns:xml="P" b:c=""/>)", "(html (body (a b:c=)))"},

      {"a comment in a tag", R"(<aside id="n1" epub:ty<!-- c -->pe="footnote">n</aside>)",
       "(html (body (aside id=n1 {http://www.idpf.org/2007/ops}type=footnote 'n')))"},
      {"an instruction in a tag", R"(<p cl<?x?>ass=a<!---->b>c</p>)", "(html (body (p class=ab 'c')))"},
      {"a doctype without a space", "<!DOCTYPEhtml><p>a</p>", "(html (body (p 'a')))"},
      {"a declaration in text", "<p>a<!ELEMENT p>b</p>", "(html (body (p 'ab')))"},
      {"comments that XML refuses", "<p>a<!-- b -- c -->d<!--e--->f<!-- g</p>", "(html (body (p 'a' 'd' 'f')))"},
      {"control characters that the normaliser leaves", "<p>a<!--\x01-->b<?x \x01?>c<![CDATA[d\x01]]></p>",
       "(html (body (p 'a' 'b' 'cd')))"},
      {"a late XML declaration", R"(<p>a<?xml version="1.0"?>b<?1x?>c</p>)", "(html (body (p 'a' 'b' 'c')))"},
      {"an instruction that HTML ends early", "<p>a<?1 > b & c ?>d</p>", "(html (body (p 'a' ' b & c ?>d')))"},

      {"UTF-16 with a little-endian mark", "\xFF\xFE<\0p\0>\0\xE9\0<\0/\0p\0>\0"sv, "({}p 'é')"},
      {"UTF-16 with a big-endian mark, and a pair", "\xFE\xFF\0<\0p\0>\xD8\x3D\xDE\x00\0<\0/\0p\0>"sv, "({}p '😀')"},
      {"UTF-16 that starts with an instruction", "<\0?\0x\0?\0>\0<\0p\0/\0>\0"sv, "({}p)"},
      {"UTF-16 with a lone surrogate", "\xFF\xFE<\0p\0>\0\x00\xD8<\0/\0p\0>\0"sv, "({}p '\uFFFD')"},
      {"windows-1252, declared", "<?xml version='1.0' encoding='windows-1252'?><p>caf\xE9 \x93q\x94 \x80</p>",
       "({}p 'café “q” €')"},
      {"Latin-1, read as windows-1252", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><p>it\x92s</p>",
       "({}p 'it’s')"},
      {"an encoding in a meta element", "<html><head><meta charset=windows-1252><body><p>caf\xE9",
       "(html (head (meta charset=windows-1252)) (body (p 'café')))"},
      {"and in its content",
       "<html><head><meta http-equiv=Content-Type content='text/html; charset=iso-8859-2'>"
       "<body><p>\xB1",
       "(html (head (meta http-equiv=Content-Type content=text/html; charset=iso-8859-2)) (body (p 'ą')))"},
      {"a stray byte in UTF-8", "<p>caf\xE9 au \xE2\x80 lait</p>", "({}p 'caf\uFFFD au \uFFFD lait')"},
      {"UTF-8 that declares another encoding", "<?xml version='1.0' encoding='windows-1252'?><p>é</p>", "({}p 'é')"},
      {"an encoding that nothing decodes", "<?xml version='1.0' encoding='x-none'?><p>\xE9</p>",
       R"(text encoding "x-none" is not one that can be decoded)"},

      {"HTML in no namespace", "<html><body><h1>T</h1><p><b>b</b></p></body></html>",
       "(html (body (h1 'T') (p (b 'b'))))"},
      {"HTML in HTML 4's namespace",
       R"(<html xmlns="http://www.w3.org/TR/REC-html40" xmlns:o="urn:o"><body><o:p>x</o:p><p>y</p></body></html>)",
       "(html (body ({urn:o}p 'x') (p 'y')))"},
      {"SVG and MathML in HTML",
       "<html><body><svg><title>t</title><foreignObject><p>x</p></foreignObject></svg><math><mi>y</mi></math>"
       "</body></html>",
       "(html (body (svg:svg (svg:title 't') (svg:foreignObject (p 'x'))) (math:math (math:mi 'y'))))"},
      {"a default namespace that HTML does not read", "<html xmlns=urn:x><body><p>a", "(html (body (p 'a')))"},
      {"no html at all", "<h1>T<p>x", "(html (body (h1 'T' (p 'x'))))"},

      {"text before the root", "Stray words<html><head><title>t</title></head><body class=k><p>x</body></html>",
       "(html (head (title 't')) (body class=k 'Stray words' (p 'x')))"},
      {"before a root that is no html", "Stray <b>words</b><p>x", "(html (body 'Stray ' (b 'words') (p 'x')))"},
      {"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF<html><body><p>x</p></body></html>",
       "(html (body '\uFEFF' (p 'x')))"},
      {"nothing but text", "Just words", "(html (body 'Just words'))"},
      {"content after the body", "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><p>a</p></body>\n<p>b</p>c</html>",
       "(html (body (p 'a') '\n' (p 'b') 'c'))"},
      {"content after the root", "<html><body><p>a</p></body></html>\n<p>b</p>", "(html (body (p 'a') '\n' (p 'b')))"},
      {"two documents in one",
       "<html><head><title>1</title></head><body><p>a</p></body></html>"
       "<html><head><title>2</title></head><body class=k><p>b</p></body></html>",
       "(html (head (title '1')) (body (p 'a') (title '2') (p 'b')))"},
      {"comments that close as they open", "<p>a<!-->b<!--->c</p>", "(html (body (p 'a' 'b' 'c')))"},
      {"a comment that ends at --!>", "<p>a<!-- b --!>c -->d</p>", "(html (body (p 'a' 'c -->d')))"},
      {"a sheet hidden in a comment", "<html><head><style><!-- p.k { color: red } --></style></head><body><p>x",
       "(html (head (style '<!-- p.k { color: red } -->')) (body (p 'x')))"},
      {"a heading that ends as another", "<body><h2>Title</h3><p>text</body>", "(html (body (h2 'Title') (p 'text')))"},
      {"a caption left open", "<table><caption>T<tr><td>a<td>b</table>",
       "(html (body (table (caption 'T') (tr (td 'a') (td 'b')))))"},
      {"a column group left open", "<table><colgroup><col><tr><td>a</table>",
       "(html (body (table (colgroup (col)) (tr (td 'a')))))"},
      {"references without a semicolon",
       "<p>&nbsp&copy 2020, &amp &eacute;t&eacute, &#169 &#x2014;&#x2014 a?b=1&copy=2",
       "(html (body (p '\u00A0© 2020, & été, © —— a?b=1©=2')))"},
      {"HTML's later names", "<p>&hairsp;&check;&half;&amacr;&ccaron;&dash;&NotEqualTilde;&LT;</p>",
       "({}p '\u200A✓½āč‐≂\u0338<')"},
      {"references from 128 to 159 as HTML reads them", "<p>it&#146;s &#147;q&#148;&#x97;&#129;<br>",
       "(html (body (p 'it’s “q”—\u0081' (br))))"},
      {"and as XML reads them", "<p>&#146;</p>", "({}p '\u0092')"},
      {"content after an empty root", "<p/>x<p>y", "(html (body (p) 'x' (p 'y')))"},
      {"after an empty html", "<html/><p>x", "(html (body (p 'x')))"},
      {"after a void root", "<br>x", "(html (body (br) 'x'))"},
      {"white space after the body stays", "<html><body><p>a</p></body>\n</html>", "(html (body (p 'a')) '\n')"},

      {"a block moved out of the bold around it", "<body><b>x<p>y</b>z</body>",
       "(html (body (b 'x') (p (b 'y') 'z')))"},
      {"out of a link", "<body><a href=#n>x<div>y</a>z</body>",
       "(html (body (a href=#n 'x') (div (a href=#n 'y') 'z')))"},
      {"only the last of two paragraphs", "<body><i>a<p>b<p>c</i>d</body>",
       "(html (body (i 'a' (p 'b')) (p (i 'c') 'd')))"},
      {"out of nested formatting", "<body><b><i>x<p>y</b>z</i></body>",
       "(html (body (b (i 'x')) (i) (p (i (b 'y') 'z'))))"},
      {"out of a span, which stays behind", "<body><b><span>x<p>y</b>z</body>",
       "(html (body (b (span 'x')) (p (b 'y') 'z')))"},
      {"with what the block holds open", "<body><b>x<p>y<span>w</b>z</body>",
       "(html (body (b 'x') (p (b 'y' (span 'w')) 'z')))"},
      {"out of blocks inside blocks", "<body><b>x<div>y<p>w</b>z</body>",
       "(html (body (b 'x') (div (b 'y') (p (b 'w') 'z'))))"},
      {"the fourth formatting element between closes", "<body><b><i><u><s><em>x<p>y</b>z</body>",
       "(html (body (b (i (u (s (em 'x'))))) (u (s (em (p (b 'y') 'z'))))))"},
      {"inside a cell", "<body><table><tr><td><b>x<p>y</b>z</td></tr></table></body>",
       "(html (body (table (tr (td (b 'x') (p (b 'y') 'z'))))))"},
      {"inside a list item", "<body><ul><li><b>x<p>y</b>z</ul></body>",
       "(html (body (ul (li (b 'x') (p (b 'y') 'z')))))"},
      {"a block closed before the bold stays inside it", "<body><b>x<p>y</p>z</b>",
       "(html (body (b 'x' (p 'y') 'z')))"},
      {"a link that a second link ends in a block", "<body><a href=1>x<div><a href=2>y</div></body>",
       "(html (body (a href=1 'x') (div (a href=1) (a href=2 'y'))))"},
  };
  // Rows whose tree starts with "{}" are ones that XML accepts once the bytes are decoded, such as
  // the UTF-16 texts. Those texts carry an sv suffix because they are full of NUL bytes, at which
  // a plain literal would end. Bytes that do not decode become U+FFFD and do not fail the parse,
  // whereas an encoding that cannot be decoded at all gives an error message.
  for (const auto& [why, text, tree] : cases) EXPECT_EQ(parse(text), tree) << why;
}

// Counts the elements from the root down to the node, both included: the root's parent is the
// document, so the loop does not run and the depth is 1. In "<html><body><p>" the paragraph is at
// 3.
std::size_t depth_of(const SourceArena& arena, NodeId id) {
  std::size_t depth = 0;
  for (auto parent = arena.node(id).parent; parent && *parent != SourceArena::document();
       parent = arena.node(*parent).parent) {
    ++depth;
  }
  return depth + 1;
}

// Paragraphs that each leave open a bold of their own, which HTML opens again in every paragraph after.
std::string unlike_bolds(int count) {
  // The class differs in each paragraph, so the rule of three alike does not hold the number down.
  // Were every open bold opened again, paragraph 5000 would get 4999 copies and the whole text
  // 12,497,500, far over the limit of 1,000,000 nodes. As the parse has to succeed, the depth
  // limit must bound them too.
  std::string text = "<html><body>";
  for (int number = 0; number < count; ++number) text += fmt::format("<p><b class=c{}>x", number);
  return text;
}

// An element that holds no other element may stand one level below the 128 that may hold them. Past that, an element
// goes beside the deepest open one, and the words stay, once each and in order, however the depth is reached.
TEST(SourceTree, PlacesElementsPastTheDepthLimitBesideTheDeepest) {
  // The counts sit on both sides of the limit, 128, 129 and 130, with some far beyond it. Where
  // the text has no html or body of its own and is read as HTML, those two take up levels as well.
  // The script row keeps its tags as words, since a script holds only text.
  const struct {
    std::string text;
    std::string words;
  } cases[] = {
      {nest("<div>", "<br><i/>text", "</div>", 128), "text"},
      {repeat("<div>", 128) + "<br></br>", ""},
      {nest("<div>", "text", "</div>", 129), "text"},
      {"</x>" + repeat("<p>a", 129), repeat("a", 129)},
      {"<div>" + nest("<br>", "", "</br>", 130) + "</div>", ""},
      {"<script>" + nest("<a>", "", "</a>", 129) + "</script>", nest("<a>", "", "</a>", 129)},
      {nest("<div>", "<br/>", "</div>", 129), ""},
      {nest("<div>", "x", "</div>", 20'000), "x"},
      {nest("<div>a", "", "b</div>", 300), repeat("a", 300) + repeat("b", 300)},
      {"<html><body>" + nest("<div>", "words", "</div>", 128) + "</body></html>", "words"},
      {"<p>" + repeat("<b>a", 130), repeat("a", 130)},
      {"<p>" + repeat("<span>a", 5000), repeat("a", 5000)},
      {repeat("<div></x>", 100'000), ""},
      {unlike_bolds(5000), repeat("x", 5000)},
  };
  for (const auto& [text, words] : cases) {
    const auto arena = SourceArena::from_xhtml(text);
    // The message is built only if the check fails, which matters because a successful result has
    // no error to read. Only 20 characters of the text are shown, as some of these texts run to
    // hundreds of thousands.
    ASSERT_TRUE(arena) << text.substr(0, 20) << ": " << arena.error().message();
    // Comparing the whole text catches words that are lost, repeated or put out of order when an
    // element moves beside another.
    EXPECT_EQ(arena->text_content(SourceArena::root_element()), words) << text.substr(0, 20);
    std::size_t deepest = 0;
    for (const SourceNode& node : arena->nodes()) {
      // The document and the text nodes are passed over, as the limit is on elements. 129 is made
      // up of 128 levels that may hold elements and one for an element that holds none.
      if (node.element() != nullptr) deepest = std::max(deepest, depth_of(*arena, arena->id_of(node)));
    }
    EXPECT_LE(deepest, 129U) << text.substr(0, 20);
    // The string is thrown away; the call is for the expectations inside, which follow the links
    // of the whole tree.
    dump(*arena, SourceArena::root_element());  // checks the links
  }

  // Below the root and the body that HTML implies, the five innermost of 131 stand side by side, and the text is in
  // the last.
  const auto arena = SourceArena::from_xhtml(nest("<div>", "x", "</div>", 131)).value();
  // With html and body above them, the div numbered n would stand at depth n + 2. Number 127 is
  // thus the first at 129, and numbers 128 to 131 join it there, which makes five.
  std::vector<NodeId> at_limit;
  for (const SourceNode& node : arena.nodes()) {
    if (node.element() != nullptr && depth_of(arena, arena.id_of(node)) == 129) at_limit.push_back(arena.id_of(node));
  }
  // This has to stop the test on failure, since the lines below index up to the fifth entry. The
  // nodes come in document order, so the entry at 4 is the innermost div of the source.
  ASSERT_EQ(at_limit.size(), 5U);
  EXPECT_EQ(arena.node(at_limit[0]).parent, arena.node(at_limit[4]).parent);
  EXPECT_EQ(arena.text_content(at_limit[4]), "x");
}

// Soup that only looks deep is judged on the tree that its repair makes, and keeps all of its text in order.
TEST(SourceTree, RepairsSoupThatLooksDeep) {
  // None of the pieces closes all that it opens, so 1000 of them nest about a thousand deep if the
  // tags are taken literally. HTML's implied ends bring them back to a shallow tree: a list item
  // ends the one before it, and a row or a cell does the same.
  const struct {
    std::string_view within, piece;
    std::size_t count;
    std::string_view words;
  } cases[] = {
      {"", "<p><i>word </p>", 1000, "word "},
      {"", "<p>para <b>bold ", 1000, "para bold "},
      {"<ul>", "<li>item ", 1000, "item "},
      {"<table>", "<tr><td>a<td>b", 1000, "ab"},
  };
  for (const auto& [within, piece, count, words] : cases) {
    const auto arena =
        SourceArena::from_xhtml(fmt::format("<html><body>{}{}</body></html>", within, repeat(piece, count)));
    ASSERT_TRUE(arena) << piece << ": " << arena.error().message();
    // The expected text is the words of one piece repeated as often as the piece, so a single word
    // dropped or doubled in a repair shows up.
    EXPECT_EQ(arena->text_content(SourceArena::root_element()), repeat(words, count)) << piece;
  }
  // The paragraphs that HTML closes stand side by side.
  const auto arena = SourceArena::from_xhtml("<html><body>" + repeat("<p>para ", 1000) + "</body></html>").value();
  // Only direct children of the body are counted, so a paragraph nested in another would make the
  // number fall short of 1000.
  const NodeId body = arena.find_element(SourceArena::document(), "body").value();
  EXPECT_EQ(arena.child_elements(body, "p").size(), 1000U);
}

// HTML's tree, element for element, where a chapter leaves out its root, head or body, writes HTML inside SVG or
// MathML, or hides markup in what holds only text. An empty head, which HTML would imply too, is left out.
TEST(SourceTree, BuildsTheTreeThatHtmlBuilds) {
  // Words around the head fare differently in sound and unsound text. In a sound root they move
  // together to the front of the body, as 'betweenafter head', and the head keeps its title. In
  // tag soup the first word already opens the body, so the title that follows lands there, between
  // the two pieces of text.
  const struct {
    std::string_view why, text, tree;
  } cases[] = {
      {"no root, head nor body", "<title>Chapter 1</title><h1>Chapter 1</h1><p>It was a dark night.<p>More text.",
       "(html (head (title 'Chapter 1')) (body (h1 'Chapter 1') (p 'It was a dark night.') (p 'More text.')))"},
      {"a comment first", "<!-- c --><h1>T</h1><p>x", "(html (body (h1 'T') (p 'x')))"},
      {"a declaration first", "<!DOCTYPE html><h1>T</h1><p>x", "(html (body (h1 'T') (p 'x')))"},
      {"an XML declaration first", "<?xml version='1.0' encoding='utf-8'?><h1>T</h1><p>x",
       "(html (body (h1 'T') (p 'x')))"},
      {"a head and no body", "<head><title>t</title></head><p>a<p>b",
       "(html (head (title 't')) (body (p 'a') (p 'b')))"},
      {"a meta first", "<meta charset=utf-8><p>a<p>b", "(html (head (meta charset=utf-8)) (body (p 'a') (p 'b')))"},
      {"a style first", "<style>p { }</style><p>a<p>b", "(html (head (style 'p { }')) (body (p 'a') (p 'b')))"},
      {"a script first", "<script>a < b</script>\n<p>a<p>b",
       "(html (head (script 'a < b') '\n') (body (p 'a') (p 'b')))"},
      {"a noscript first", "<noscript><p>n</p></noscript><p>a", "(html (head (noscript)) (body (p 'n') (p 'a')))"},
      {"a heading, a table and a list", "<h1>T</h1><p><b>b</b><table><tr><td>a<td>b</table><ul><li>i</ul>",
       "(html (body (h1 'T') (p (b 'b')) (table (tr (td 'a') (td 'b'))) (ul (li 'i'))))"},
      {"text in the root, around the head", "<html>between<head><title>t</title></head>after head<body><p>x</body>",
       "(html (body 'between' (title 't') 'after head' (p 'x')))"},
      {"text in a sound root, around the head",
       "<html>between<head><title>t</title></head>after head<body><p>x</p></body>after body</html>",
       "(html (head (title 't')) (body 'betweenafter head' (p 'x') 'after body'))"},
      {"text in a sound XHTML root", "<html xmlns='http://www.w3.org/1999/xhtml'>a<head/>b<body><p>c</p></body></html>",
       "(html (head) (body 'ab' (p 'c')))"},
      {"text before a head and nothing more", "Stray <title>t</title>", "(html (head (title 't')) (body 'Stray '))"},
      {"text in a sound root without a body", "<html>a<head></head>b<p>c</p>d</html>",
       "(html (head) 'ab' (p 'c') 'd')"},
      {"text in the head", "<html><head><title>t</title>words<p>x", "(html (head (title 't')) (body 'words' (p 'x')))"},

      {"a paragraph in SVG", "<p>alpha<svg><p>beta</svg>gamma", "(html (body (p 'alpha' (svg:svg)) (p 'betagamma')))"},
      {"paragraphs after a shape", "<p>alpha<svg><circle r=1><p>beta<p>gamma",
       "(html (body (p 'alpha' (svg:svg (svg:circle r=1))) (p 'beta') (p 'gamma')))"},
      {"inline elements in SVG", "<div><svg><g><b>b</b><span>s</span><em>e</em><br>x</g></svg>y</div><p>z",
       "(html (body (div (svg:svg (svg:g)) (b 'b') (span 's') (em 'e') (br) 'xy') (p 'z')))"},
      {"a font leaves only with how it looks", "<div><svg><font>s</font><font color=red>r</font></svg></div>",
       "(html (body (div (svg:svg (svg:font 's')) (font color=red 'r'))))"},
      {"blocks in SVG", "<svg><h2>h</h2><ul><li>i</ul><table><tr><td>c</table><img src=a.png></svg>",
       "(html (body (svg:svg) (h2 'h') (ul (li 'i')) (table (tr (td 'c'))) (img src=a.png)))"},
      {"HTML in MathML", "<math><mrow><p>p</p><div>d</div><i>i</i></mrow></math><p>z",
       "(html (body (math:math (math:mrow)) (p 'p') (div 'd') (i 'i') (p 'z')))"},
      {"a paragraph's end tag in SVG", "<p>a<svg></p>b</svg>", "(html (body (p 'a' (svg:svg)) 'b'))"},
      {"not where SVG and MathML hold HTML",
       "<svg><foreignObject><p>f</p></foreignObject><desc><b>d</b></desc></svg><math><mi><i>m</i></mi></math>",
       "(html (body (svg:svg (svg:foreignObject (p 'f')) (svg:desc (b 'd'))) (math:math (math:mi (i 'm')))))"},

      {"a script that writes a script", "<p>a<script><!--\nw('<script src=\"x.js\"></script>');\n//--></script>b",
       "(html (body (p 'a' (script '<!--\nw('<script src=\"x.js\"></script>');\n//-->') 'b')))"},
      {"a script's comment that closes as it opens", "<p>a<script><!--></script>b",
       "(html (body (p 'a' (script '<!-->') 'b')))"},
      {"xmp", "<p>a<xmp><b>x</b></p></xmp>b", "(html (body (p 'a') (xmp '<b>x</b></p>') 'b'))"},
      {"plaintext", "<p>a<plaintext><p>x</plaintext>", "(html (body (p 'a') (plaintext '<p>x</plaintext>')))"},
      {"textarea", "<p><textarea>a</p><p>b &amp; c</textarea>d", "(html (body (p (textarea 'a</p><p>b & c') 'd')))"},
      {"title", "<title>A <i>b</i></title><p>x", "(html (head (title 'A <i>b</i>')) (body (p 'x')))"},
  };
  // HTML inside SVG or MathML ends the foreign part: in "<p>alpha<svg><p>beta</svg>gamma" the
  // second paragraph closes the svg and the first paragraph, and the late "</svg>" has nothing
  // left to end. Elements such as foreignObject, desc and mi may hold HTML, so theirs stays
  // inside. A script that opens a comment and then a script tag within it does not end at the
  // inner "</script>", but at the one after the comment.
  for (const auto& [why, text, tree] : cases) EXPECT_EQ(parse(text), tree) << why;
}

TEST(SourceTree, LimitsNodeCount) {
  // The document and the paragraph are two nodes, and 499,999 pairs of an element and its text are
  // 999,998 more, which makes exactly 1,000,000. That still parses, and the single extra element
  // below goes over.
  const std::string almost_full = "<p>" + repeat("<i/>x", 499'999);
  EXPECT_EQ(SourceArena::from_xhtml(almost_full + "</p>").value().node_count(), 1'000'000U);
  EXPECT_EQ(parse(almost_full + "<i/></p>"), "XHTML node count exceeds the 1000000-node safety limit");
}

TEST(SourceTree, StoresALongNamespaceOnce) {
  // The 20,000 elements and their attributes name this namespace 40,000 times. A copy for each
  // would take 20,000,000,000 bytes, so sharing is what makes such a text bearable.
  const std::string uri(500'000, 'u');
  // The default namespace and the prefix p are bound to the same address. The elements take it
  // from the one and the attributes from the other, so the test also covers sharing between two
  // declarations.
  const std::string text =
      fmt::format(R"(<a xmlns="{0}" xmlns:p="{0}">{1}</a>)", uri, repeat(R"(<b p:c=""/>)", 20'000));
  const auto arena = SourceArena::from_xhtml(text).value();
  const std::string_view stored = arena.element(SourceArena::root_element()).name.namespace_uri;
  EXPECT_EQ(stored, uri);
  // The last node in document order is the last of the 20,000 elements, the one furthest from the
  // first use of the namespace.
  const SourceElement& last = *arena.nodes().back().element();
  // Equal text would not prove sharing, so the pointers themselves are compared. EXPECT_TRUE keeps
  // a failure short, as EXPECT_EQ on character pointers would print the strings that they lead to.
  EXPECT_TRUE(last.name.namespace_uri.data() == stored.data());
  EXPECT_TRUE(last.attributes[0].name.namespace_uri.data() == stored.data());
}

// Unlike the XHTML entry point, this one repairs nothing: a document type or an unclosed tag is an
// error. It has no depth limit either, so the nesting of 100,000 levels has to survive as written.
TEST(SourceTree, PlainXmlIsStrictButOfAnyDepth) {
  EXPECT_THAT(SourceArena::from_xml("<!DOCTYPE a><a/>").error().detail, ::testing::HasSubstr("document type"));
  EXPECT_FALSE(SourceArena::from_xml("<a><br></a>"));

  const auto arena = SourceArena::from_xml(nest("<a>x", "<b/>", "</a>", 100'000)).value();
  // The document is node 0, and each level adds an element and its text. The 100,000 levels fill 1
  // to 200,000, which leaves 200,001 for the innermost element. Finding it there also shows that
  // no level was flattened or dropped.
  EXPECT_EQ(arena.find_element(SourceArena::document(), "b"), NodeId{200'001});
  EXPECT_EQ(arena.text_content(SourceArena::root_element()), repeat("x", 100'000));
}

}  // namespace
}  // namespace vesk::source
