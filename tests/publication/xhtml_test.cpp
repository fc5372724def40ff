/*
 * Checks how XHTML becomes the document model and what is gathered beside it: warnings, stylesheet
 * sources and epub:type hints. Most model tests wrap a fragment with parse_body, and the
 * conversion cases compare the nodes through dump, which spells out each node's path, text and
 * wrapper. The paths matter as much as the content, because they show which index each node takes
 * when elements are skipped or dissolved. The last two tests cover the element scan, which works
 * on the source tree, and a check on raw text that can rule out a type without parsing.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "publication/xhtml/element_scan.h"
#include "publication/xhtml/parse.h"
#include "support/book_builder.h"
#include "support/repeat.h"

namespace vesk::publication {
namespace {

using ::testing::ElementsAre;
using ::testing::FieldsAre;
using ::testing::IsEmpty;

// Takes the value unchecked, so it is meant for fragments that parse. Paths count from the body's
// children, which makes the first one 0.
ParseResult parse_body(std::string_view body, std::string_view head = {}) {
  return parse_xhtml_with_source(testing::xhtml_document(body, head)).value();
}

// Joins the steps with dots, so the place {0, 1} reads 0.1.
std::string dump(const SourcePlace& place) { return fmt::to_string(fmt::join(place.path(), ".")); }

// Each node behind its path: blocks in braces, inline elements in parentheses, "^" before a wrapper's path.
std::string dump(const std::vector<DocumentNode>& nodes) {
  std::vector<std::string> parts;
  for (const DocumentNode& node : nodes) {
    if (const TextNode* text = node.text()) {
      parts.push_back(fmt::format("{}'{}'", dump(text->source_path), text->text));
      // Source text is there when normalising changed the text, so 'a b'from'a  b' shows both
      // forms.
      if (text->source_text) parts.back() += fmt::format("from'{}'", *text->source_text);
    } else if (const ImageNode* image = node.image()) {
      parts.push_back(fmt::format("{}[{}|{}]", dump(image->source_path), image->src, image->alt));
    } else {
      const ElementNode& element = *node.element();
      const std::string_view brackets = element.is_block ? "{}" : "()";
      parts.push_back(dump(element.source_path) + element.tag + brackets[0] + dump(element.children) + brackets[1]);
      // Shows one path, that of the outermost inline element that was dissolved around the block.
      if (element.inline_wrapper) parts.back() += "^" + dump(element.inline_wrapper->source_path);
    }
  }
  return fmt::to_string(fmt::join(parts, " "));
}

// An inline element around a block dissolves and takes as many indexes as it leaves nodes. In the
// "dissolving" case b leaves z and p at 1.1, so i is 1.3, and a leaves four nodes from 1 on, so w
// is 5. Collapsing spares no-break spaces. A comment splits a run of text, while references and
// CDATA sections join it.
TEST(DocumentModel, Converts) {
  const struct {
    std::string_view why, body, model;
  } cases[] = {
      {"white space takes an index, a dropped image none", " <p/>\n<img src=' '/> <p/>",
       "0' ' 1p{} 2' 'from'\n' 3' ' 4p{}"},
      {"collapsing", "<p>a  b<i>\tc\u00A0\u00A0</i>d e </p>",
       "0p{0.0'a b'from'a  b' 0.1i(0.1.0' c\u00A0\u00A0'from'\tc\u00A0\u00A0') 0.2'd e '}"},
      {"pre keeps all, at any depth", "<pre> a\n<b><p>  </p></b></pre>", "0pre{0.0' a\n' 0.1.0p{0.1.0.0'  '}^0.1}"},
      {"line breaks", "a<br/>b", "0'a' 1'\n' 2'b'"},
      {"the blocks that HTML has and books seldom use",
       "<form>a</form><menu>b</menu><summary>c</summary><xmp> d  e</xmp>",
       "0form{0.0'a'} 1menu{1.0'b'} 2summary{2.0'c'} 3xmp{3.0' d  e'}"},
      {"a comment splits a run", "a&amp;<![CDATA[b]]><!---->c", "0'a&b' 1'c'"},
      {"alternative text", "<img src=' a ' aria-label='L'/><img src='b' alt='' aria-label='L'/>", "0[a|L] 1[b|]"},
      {"dissolving", "x<a>y<b>z<p/></b><i/></a>w", "0'x' 1.0'y' 1.1.0'z' 1.1.1p{}^1 1.3i() 5'w'"},
      {"only the outer block is lifted", "<a><div><p/></div></a>", "0.0div{0.0.0p{}}^0"},
      {"a skipped block dissolves nothing", "<a><object><p/></object></a>", "0a()"},
      {"names are case-sensitive", "<P/>", "0P()"},
  };
  for (const auto& [why, body, model] : cases) EXPECT_EQ(dump(parse_body(body).nodes), model) << why;
}

// There is one warning for each skipped element, repeated for the second svg, and none for what
// lies inside. An svg whose image names no source is skipped like any other drawing.
TEST(DocumentModel, WarnsOfWhatItSkips) {
  const ParseResult result = parse_body("<math><p/></math><svg><rect/></svg><svg><image/></svg>");
  EXPECT_THAT(result.nodes, IsEmpty());
  EXPECT_THAT(result.warnings, ElementsAre("Unsupported element <math> skipped", "Unsupported element <SVG> skipped",
                                           "Unsupported element <SVG> skipped"));
}

// The root then plays the body's part: its children start at path 0 and its attributes become the
// body's.
TEST(DocumentModel, TakesTheRootWhenThereIsNoBody) {
  const ParseResult result = parse_xhtml_with_source("<div id='root'><p>a</p></div>").value();
  EXPECT_EQ(dump(result.nodes), "0p{0.0'a'}");
  EXPECT_EQ(result.body_attributes->id, "root");
  // A node's source_node finds its element in the source tree that the result carries along.
  EXPECT_EQ(result.source->element(result.nodes[0].element()->source_node).name.local, "p");
  EXPECT_EQ(parse_xhtml_with_source("").error().message, "Invalid XHTML: invalid XHTML: no element found at 1:1");
}

// A failed result has no nodes, so the assertion has to come before they are looked at.
TEST(DocumentModel, ReadsADoctypeInAnyCase) {
  for (const std::string_view doctype : {"<!DOCTYPE html>", "<!doctype html>", "<!Doctype html PUBLIC 'a' 'b'>"}) {
    const auto result = parse_xhtml_with_source(std::string(doctype) + "\n<html><body><p>a</p></body></html>");
    ASSERT_TRUE(result) << doctype << ": " << result.error().message;
    EXPECT_EQ(dump(result->nodes), "0p{0.0'a'}") << doctype;
  }
}

// In the full list o:id falls together with id and its value is the one kept, while the id field
// still holds the unprefixed "i". The xml:lang value wins over lang, and href is left unset
// because a paragraph is no link.
TEST(DocumentModel, KeepsAttributes) {
  const auto attributes =
      parse_body("<p xmlns:o='O' xml:lang='fr' lang='de' id='i' o:id='other' href='h' epub:type='t' class=' c'/>")
          .nodes[0]
          .element()
          ->attributes;
  EXPECT_THAT(attributes->all,
              ElementsAre(FieldsAre("class", " c"), FieldsAre("epub:type", "t"), FieldsAre("href", "h"),
                          FieldsAre("id", "other"), FieldsAre("lang", "de"), FieldsAre("xml:lang", "fr")));
  EXPECT_EQ(attributes->class_name, " c");
  EXPECT_EQ(attributes->id, "i");
  EXPECT_EQ(attributes->lang, "fr");
  EXPECT_EQ(attributes->href, std::nullopt);
}

// Large spans are cut to 1000, but 4294967296 no longer fits 32 bits and counts as none. A leading
// "+" is accepted and a leading blank is not. A span of 1 is left out, as it changes nothing, and
// a div takes no spans.
TEST(DocumentModel, ReadsTableSpans) {
  const struct {
    std::string_view cell;
    std::optional<std::uint32_t> colspan, rowspan;
  } cases[] = {
      {"<td colspan='+3' rowspan='2'/>", 3, 2},
      {"<th colspan='4294967295' rowspan='4294967296'/>", 1000, {}},
      {"<td colspan='1' rowspan=' 2'/>", {}, {}},
      {"<div colspan='2'/>", {}, {}},
  };
  for (const auto& [cell, colspan, rowspan] : cases) {
    const auto attributes = parse_body(cell).nodes[0].element()->attributes;
    EXPECT_EQ(attributes->colspan, colspan) << cell;
    EXPECT_EQ(attributes->rowspan, rowspan) << cell;
  }
}

// The inner link replaces the outer one, while styles are joined from the outside in, so the
// innermost declaration comes last and wins. The class of the dissolved link is not handed on.
TEST(DocumentModel, LiftedBlocksTakeLinkAndStyle) {
  const auto nodes =
      parse_body("<a href='out' style='a' class='c'><a href='in' style='b'><p style='c'/></a><p/></a>").nodes;
  EXPECT_EQ(nodes[0].element()->attributes->href, "in");
  EXPECT_EQ(nodes[0].element()->attributes->style, "a; b; c");
  EXPECT_EQ(nodes[0].element()->attributes->class_name, std::nullopt);
  EXPECT_EQ(nodes[1].element()->attributes->href, "out");
  EXPECT_EQ(nodes[1].element()->attributes->style, "a");

  // Both links stay known, for the text that the blocks leave beside them.
  const auto& dissolved = *nodes[0].element()->inline_wrapper->dissolved;
  ASSERT_EQ(dissolved.size(), 2U);
  EXPECT_EQ(dissolved[0].source_path, publication::SourcePath{0});
  EXPECT_EQ(*dissolved[0].href, "out");
  EXPECT_EQ(dissolved[1].source_path, (publication::SourcePath{0, 0}));
  EXPECT_EQ(*dissolved[1].href, "in");
  EXPECT_EQ(nodes[1].element()->inline_wrapper->dissolved->size(), 1U);
}

// Copying the link to each of the 1,000 blocks would take 500 MB. The first block still gets its
// attributes and the last one gets none, though all the blocks are kept.
TEST(DocumentModel, ALongLinkIsNotCopiedWithoutEnd) {
  const auto nodes =
      parse_body("<a href='" + std::string(500'000, 'h') + "'>" + testing::repeat("<p/>", 1000) + "</a>").nodes;
  ASSERT_EQ(nodes.size(), 1000U);
  EXPECT_NE(nodes.front().element()->attributes, nullptr);
  EXPECT_EQ(nodes.back().element()->attributes, nullptr);
}

// The viewBox gives the size if it has four finite numbers, and commas or an "x" may stand between
// them. Otherwise width and height do, so 8e2px counts as 800. A width of 1e999 is too large for a
// size, yet it still goes into the style as written, ahead of the element's own style.
TEST(DocumentModel, AnSvgWrapperIsAnImage) {
  const struct {
    std::string_view attributes, size;
    std::optional<std::string> style;
    bool preserve_aspect_ratio;
  } cases[] = {
      {"viewBox='0,0 600 x 800' width='100%'", "600x800", "width:100%;", true},
      {"width='600' height=' 8e2px ' style='a:b' preserveAspectRatio=' None'", "600x800",
       "width:600px;height:8e2px;a:b", false},
      {"viewBox='0 0 inf 1' width='2' height='3'", "2x3", "width:2px;height:3px;", true},
      {"viewBox='0 0 1' width='1e999' height='3'", "", "width:1e999;height:3px;", true},
      {"", "", {}, true},
  };
  for (const auto& [attributes, size, style, preserve_aspect_ratio] : cases) {
    SCOPED_TRACE(attributes);
    // Copies the node, because the parse result that owns it is gone at the end of this statement.
    // The xlink:href wins over the plain href and loses its leading blank.
    const ImageNode image =
        *parse_body(fmt::format("<svg {}><g><image href='no' xlink:href=' c.png'/></g></svg>", attributes))
             .nodes.at(0)
             .image();
    EXPECT_EQ(image.src, "c.png");
    EXPECT_EQ(
        image.intrinsic_size ? fmt::format("{}x{}", image.intrinsic_size->width, image.intrinsic_size->height) : "",
        size);
    EXPECT_EQ(image.attributes ? image.attributes->style : std::nullopt, style);
    EXPECT_EQ(image.preserve_aspect_ratio, preserve_aspect_ratio);
  }
}

// A link without href, an icon and a blank style element are not listed. Sheets with issues are
// listed all the same, so that the caller can decide. The link's href keeps its leading blank,
// while the text of the style element is trimmed.
TEST(AuthorStylesheets, AreListedWithTheirIssues) {
  using Kind = AuthorStylesheetSource::Kind;
  const auto any_node = ::testing::_;
  const ParseResult result = parse_body("<style scoped='' media=' print '> p{} </style>",
                                        "<link rel='STYLESHEET' href=' a.css' type='TEXT/css' media='All'/>"
                                        "<link rel='stylesheet'/><link rel='icon' href='i'/><style> </style>"
                                        "<link rel='alternate stylesheet' href='b' disabled='' type='text/less'/>");
  EXPECT_THAT(
      result.stylesheets,
      ElementsAre(
          FieldsAre(Kind::Link, any_node, " a.css", IsEmpty(), IsEmpty()),
          FieldsAre(Kind::Link, any_node, "b",
                    ElementsAre("alternate stylesheet activation is not modeled", "link disabled state is not modeled",
                                "link stylesheet type is not CSS: text/less"),
                    IsEmpty()),
          FieldsAre(Kind::Style, any_node, "p{}", ElementsAre("scoped style applicability is not modeled"),
                    ElementsAre("style media applicability is not modeled: print"))));
}

// An element is listed after those inside it. A link that dissolves loses its own type, and its
// href goes to the block directly lifted out of it, so div has #b and the p inside it has none.
TEST(ElementScan, FindsTypedElementsAsTheModelHasThem) {
  const struct {
    std::string_view why, body, hints;
  } cases[] = {
      {"inner ones first", "<aside epub:type='x y' id='n'><a epub:type='ref' href='#n'/></aside>",
       "(ref #n -){x y - n}"},
      {"a wrapping link passes to its block",
       "<a epub:type='lost' href='#b'><i><div epub:type='x'><p epub:type='y'/></div></i></a>", "{y - -}{x #b -}"},
      {"only links have an href", "<span epub:type='x' href='h'/><p type='plain'/>", "(x - -)"},
      {"not in what is skipped",
       "<svg epub:type='x'><a epub:type='x'/></svg><img epub:type='x'><p epub:type='x'/></img>", ""},
      {"after repair", "<b><aside epub:type='x' id='n'></b>", "{x - n}"},
      {"in tag soup", "<p>1 < 2<aside id=n epub:ty<!-- c -->pe=footnote>b<p>c", "{footnote - n}"},
  };
  for (const auto& [why, body, expected] : cases) {
    // The typed meta in the head has to stay out of each result.
    const auto arena = parse_source_tree(testing::xhtml_document(body, "<meta epub:type='head'/>")).value();
    std::string hints;
    for (const auto& [type, href, id, block] : scan_epub_type_attribute_hints(*arena)) {
      hints +=
          fmt::format("{}{} {} {}{}", block ? '{' : '(', type, href.value_or("-"), id.value_or("-"), block ? '}' : ')');
    }
    EXPECT_EQ(hints, expected) << why;
  }
}

// The answer may be a needless yes but must not be a wrong no, since a no means that the type
// cannot occur.
TEST(ElementScan, RulesOutOnlyWhatCannotDeclareAType) {
  // Normalising removes control characters, references to them and document type declarations, and the text around
  // them then joins.
  for (const auto text :
       {"<a e:type = 'x footnote'>", "<a epub:type=\"n&#111;te\">", ":type=' <a epub:type='note'>",
        "<a epub:type=\x08'note'>", "<a epub:ty\x01pe='note'>", "<a epub:ty&#x1;pe='note'>",
        "<a epub:ty<!DOCTYPE x>pe='note'>", "<a epub:type= <!doctype x> 'note'>", "<a epub:type='no<!DOCTYPE x>te'>",
        "<!DOCTYPE x><a epub:type=<!DOCTYPE x>'note'>", "<a epub:type=note>", "<a epub:ty<!-- c -->pe='note'>",
        "<a epub:ty<?x?>pe='note'>", "<a title='>' epub:type=<!-- -->note>", "<aside epub:type==\"x\"=\"footnote\">"}) {
    // Part of a word is enough, as "footnote" holds "note". A reference such as &#111; could spell
    // a letter of it, and a quoted ">" does not end the tag.
    EXPECT_TRUE(may_declare_epub_type(text, "note")) << text;
  }
  for (const auto text :
       {"<p epub:type='chapter' class='note'>a note</p>", "<a type='note'>", ":type",
        "<a epub:type='chapter'>&#160;\t&#x41;</a>",
        "<?xml version='1.0'?>\n<!doctype html>\n<!-- --><a epub:type='chapter'/>",
        "<!DOCTYPE html><a epub:type='x'><!DOCTYPE y></a>", "<!-- <a epub:ty<!DOCTYPE x>pe='note'> -->",
        "<p>a <!-- b --> c<?d?></p><a epub:type=chapter>"}) {
    // Here the word stands outside any epub:type value, in a class, in running text, under a plain
    // type attribute or within a comment. References, comments and DOCTYPEs between tags cannot
    // join into an attribute, so they must not force a yes.
    EXPECT_FALSE(may_declare_epub_type(text, "note")) << text;
  }
}

}  // namespace
}  // namespace vesk::publication
