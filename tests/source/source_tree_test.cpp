#include "source/source_tree.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include "support/repeat.h"

namespace vesk::source {
namespace {

using testing::nest;
using testing::repeat;

std::string dump(const QName& name) {
  return name.namespace_uri.empty() ? std::string(name.local) : fmt::format("{{{}}}{}", name.namespace_uri, name.local);
}

// Follows the links, and checks each against its opposite on the way.
std::string dump(const SourceArena& arena, NodeId id) {
  const SourceNode& node = arena.node(id);
  if (node.text() != nullptr) return fmt::format("'{}'", node.text()->text);
  std::string text = "(" + dump(node.element()->name);
  for (const auto& [name, value] : node.element()->attributes) text += fmt::format(" {}={}", dump(name), value);

  std::optional<NodeId> previous;
  std::uint32_t next_index = id.index + 1;
  for (auto child = node.first_child; child; previous = child, child = arena.node(*child).next_sibling) {
    EXPECT_EQ(child->index, next_index);
    EXPECT_EQ(arena.node(*child).parent, id);
    EXPECT_EQ(arena.node(*child).previous_sibling, previous);
    next_index = arena.node(*child).subtree_end;
    text += " " + dump(arena, *child);
  }
  EXPECT_EQ(node.last_child, previous);
  EXPECT_EQ(node.subtree_end, next_index);
  return text + ")";
}

std::string parse(std::string_view text) {
  const auto arena = SourceArena::from_xhtml(text);
  return arena ? dump(*arena, SourceArena::root_element()) : arena.error().message();
}

TEST(SourceTree, Parses) {
  const struct {
    std::string_view why, text, tree;
  } cases[] = {
      {"pieces of text are one node", "<p>a&amp;b\r\n<![CDATA[<c>&nbsp;]]>&#100;</p>", "(p 'a&b\n<c>&nbsp;d')"},
      {"comments end a run", "<!--x--><p>a<!--x-->b<?x?>c<![CDATA[]]><i/><![CDATA[]]></p><!--x-->",
       "(p 'a' 'b' 'c' (i))"},
      {"white space is kept", "<p> <b> </b></p>\n", "(p ' ' (b ' '))"},
      {"the declared encoding is ignored", "\uFEFF<?xml version='1.0' encoding='ISO-8859-1'?><p>é</p>", "(p 'é')"},
      {"attributes keep their order", R"(<p z=" 1" xmlns:e="E" e:z="2" xml:lang="fr"/>)",
       "(p z= 1 {E}z=2 {http://www.w3.org/XML/1998/namespace}lang=fr)"},
      {"bindings are scoped", R"(<a xmlns="1" xmlns:p="P"><b xmlns="" xmlns:p="Q"><p:c/></b><d x="y"><p:e/></d></a>)",
       "({1}a (b ({Q}c)) ({1}d x=y ({P}e)))"},
      {"tag soup", "<!DOCTYPE html><p>a<br>b &c <b><i>d</b></i><hr></u>", "(p 'a' (br) 'b &c ' (b (i 'd')) (hr))"},
      {"a prefix out of scope", R"(<a><b xmlns:p="P"/><p:c/></a>)", "invalid XHTML: unbound prefix at 1:20"},
      {"one attribute under two prefixes", R"(<a xmlns:p="P" xmlns:q="P" p:x="" q:x=""/>)",
       "invalid XHTML: duplicate attribute at 1:1"},
      {"a reserved prefix", R"(<a xmlns:xml="P"/>)", "invalid XHTML: forbidden namespace declaration at 1:1"},
      {"the first error is reported", "<a><b></a>\n<c d/>", "invalid XHTML: mismatched tag at 1:9"},
      {"nothing", "", "invalid XHTML: no element found at 1:1"},
  };
  for (const auto& [why, text, tree] : cases) EXPECT_EQ(parse(text), tree) << why;
}

// An element that holds no other element may stand one level below the 128 that may hold them.
TEST(SourceTree, LimitsDepthHoweverItIsReached) {
  for (const std::string& text : {
           nest("<div>", "<br><i/>text", "</div>", 128),
           repeat("<div>", 128) + "<br></br>",
           nest("<div>", "text", "</div>", 129),
           "</x>" + repeat("<p>a", 129),
       }) {
    EXPECT_TRUE(SourceArena::from_xhtml(text)) << text.substr(0, 20);
  }
  for (const std::string& text : {
           nest("<div>", "<br/>", "</div>", 129),
           nest("<div>", "", "</div>", 130),
           repeat("<div></x>", 100'000),
           "</x>" + repeat("<p>a", 130),
           nest("<br>", "", "</br>", 130),
           "<script>" + nest("<a>", "", "</a>", 129) + "</script>",
           "<p></x><script>" + nest("<a>", "", "</a>", 128) + "</script>",
       }) {
    EXPECT_EQ(parse(text), "XHTML nesting depth exceeds the 128-element safety limit") << text.substr(0, 20);
  }
}

// Soup that only looks deep is judged on the tree that its repair makes, and keeps all of its text in order.
TEST(SourceTree, RepairsSoupThatLooksDeep) {
  const struct {
    std::string_view piece;
    std::size_t count;
    std::string_view words;
  } cases[] = {
      {"<p><i>word </p>", 126, "word "},
      {"<p>para ", 127, "para "},
      {"<li>item ", 127, "item "},
  };
  for (const auto& [piece, count, words] : cases) {
    const auto arena = SourceArena::from_xhtml("<html><body>" + repeat(piece, count) + "</body></html>");
    ASSERT_TRUE(arena) << piece << ": " << arena.error().message();
    EXPECT_EQ(arena->text_content(SourceArena::root_element()), repeat(words, count)) << piece;
  }
}

TEST(SourceTree, LimitsNodeCount) {
  const std::string almost_full = "<p>" + repeat("<i/>x", 499'999);
  EXPECT_EQ(SourceArena::from_xhtml(almost_full + "</p>").value().node_count(), 1'000'000U);
  EXPECT_EQ(parse(almost_full + "<i/></p>"), "XHTML node count exceeds the 1000000-node safety limit");
}

TEST(SourceTree, StoresALongNamespaceOnce) {
  const std::string uri(500'000, 'u');
  const std::string text =
      fmt::format(R"(<a xmlns="{0}" xmlns:p="{0}">{1}</a>)", uri, repeat(R"(<b p:c=""/>)", 20'000));
  const auto arena = SourceArena::from_xhtml(text).value();
  const std::string_view stored = arena.element(SourceArena::root_element()).name.namespace_uri;
  EXPECT_EQ(stored, uri);
  const SourceElement& last = *arena.nodes().back().element();
  EXPECT_TRUE(last.name.namespace_uri.data() == stored.data());
  EXPECT_TRUE(last.attributes[0].name.namespace_uri.data() == stored.data());
}

TEST(SourceTree, PlainXmlIsStrictButOfAnyDepth) {
  EXPECT_THAT(SourceArena::from_xml("<!DOCTYPE a><a/>").error().detail, ::testing::HasSubstr("document type"));
  EXPECT_FALSE(SourceArena::from_xml("<a><br></a>"));

  const auto arena = SourceArena::from_xml(nest("<a>x", "<b/>", "</a>", 100'000)).value();
  EXPECT_EQ(arena.find_element(SourceArena::document(), "b"), NodeId{200'001});
  EXPECT_EQ(arena.text_content(SourceArena::root_element()), repeat("x", 100'000));
}

}  // namespace
}  // namespace vesk::source
