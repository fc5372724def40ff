/*
 * Parses selectors and matches them against small documents, naming the matched elements by their
 * ids run together. `parse` sets up the namespaces, `select` tries each element of a Markup in
 * document order, and the tables compare the resulting string. An empty result means a valid
 * selector that matches nothing; one that does not parse gives `invalid`. The last test uses large
 * generated selectors to keep a bound on the time matching takes.
 */
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "css/markup.h"
#include "css/selectors/matcher.h"
#include "css/selectors/selector_parser.h"
#include "css/syntax/tokenizer.h"

namespace vesk::css {
namespace {

using testing::Markup;
using testing::repeat;

std::optional<SelectorList> parse(std::string_view text, std::string_view default_namespace = "") {
  Namespaces namespaces;
  // Each prefix is bound to a URI of the same spelling, because Markup uses an element's prefix as
  // its URI. `html` is not bound, so `html|p` is invalid here.
  for (const std::string prefix : {"svg", "epub"}) namespaces.by_prefix[prefix] = std::make_shared<std::string>(prefix);
  if (!default_namespace.empty()) namespaces.default_uri = std::make_shared<std::string>(default_namespace);
  // The temporary token list lives until the end of this statement, long enough for the stream
  // that reads from it.
  return parse_selector_list(TokenStream(TokenList(text).tokens()), namespaces);
}

// The ids of the elements that match, run together.
std::string select(const Markup& markup, std::string_view text, std::string_view default_namespace = "") {
  const std::optional<SelectorList> list = parse(text, default_namespace);
  if (!list) return "invalid";
  Matcher matcher(markup.document());
  std::string ids;
  for (ElementIndex element = 0; element < markup.document().size(); ++element) {
    // An element is listed once however many selectors of the list it matches.
    if (std::ranges::any_of(*list, [&](const Selector& each) { return matcher.matches(each, element); })) {
      ids += markup.document().element(element).id;
    }
  }
  return ids;
}

const Markup& sample() {
  // The ids follow document order. The children of the body are b, c, f, i, j, k, l, in positions
  // 1 to 7; d and e are in c, and h is in g, which is in f. The type of c is in the namespace
  // `epub` while that of f has none. The languages are en-GB from the body down, eng on f, and
  // empty on g and so on h.
  static const Markup markup(R"(<body id=a lang=en-GB>
    <h1 id=b class=' x  y x' title='Hello wide-world'> </>
    <p id=c class=x epub:type='note rear'><em id=d/><a id=e href=''/></>
    <p id=f lang=eng type=note><em id=g lang=''><em id=h/></></>
    <svg:a id=i class=y/><input id=j/><input id=k disabled/><p id=l class=x/></>)");
  return markup;
}

TEST(Selectors, Match) {
  // Positions count from 1: `3n-1` picks 2 and 5, c and j, and `-2n + 3` from the end picks 3 and
  // 1, j and l. With `of` only the listed elements are counted, so the second `.x` is c.
  // `:lang(EN)` takes en-GB but not eng, and `'*'` takes any language but the empty one. `[type]`
  // looks only at attributes without a namespace, `[*|type]` at both. Pseudo-elements and states
  // such as `:hover` are valid but match nothing, so in those lists only h1 is found.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"p", "cfl"},
      {"P", ""},
      {"*", "abcdefghijkl"},
      {"#c, #C", "c"},
      {".x", "bcl"},
      {"h1.y.x", "b"},
      {".X", ""},
      {"a", "ei"},
      {"svg|a", "i"},
      {"|a", "e"},
      {"*|a", "ei"},
      {"svg|*", "i"},
      {"body em", "dgh"},
      {"p>em", "dg"},
      {"h1 + p", "c"},
      {"h1~p", "cfl"},
      {"body > p em", "dgh"},
      {".x + p > em > em", "h"},
      {"h1 ~ p ~ p", "fl"},
      {"* ~ body, * + body, * body", ""},
      {"[title]", "b"},
      {"[type]", "f"},
      {"[*|type]", "cf"},
      {"[|type]", "f"},
      {"[ epub|type ~= rear ]", "c"},
      {"[type=note]", "f"},
      {"[type=NOTE]", ""},
      {"[type='NOTE' i]", "f"},
      {"[type=NOTE s]", ""},
      {"[title^=hello I]", "b"},
      {"[title$=world]", "b"},
      {"[title*='o w']", "b"},
      {"[title~=wide]", ""},
      {"[lang|=en]", "a"},
      {"[href='']", "e"},
      {"[title^=''], [title$=''], [title*=''], [class~='']", ""},
      {":root", "a"},
      {":empty", "dehijkl"},
      {":link", "e"},
      {":ANY-LINK", "e"},
      {":enabled", "j"},
      {":disabled", "k"},
      {":lang(EN)", "abcdeijkl"},
      {":lang(fr, eng)", "f"},
      {":lang('*')", "abcdefijkl"},
      {":lang(en-gb-x)", ""},
      {":first-child", "abdgh"},
      {":last-child", "aeghl"},
      {":only-child", "agh"},
      {"p:first-of-type", "c"},
      {"input:last-of-type", "k"},
      {"body > :only-of-type", "bi"},
      {"body > :nth-child(odd)", "bfjl"},
      {"body > :nth-child(EVEN)", "cik"},
      {"body > :nth-child(3)", "f"},
      {"body > :nth-child(-n+2)", "bc"},
      {"body > :nth-child(3n-1)", "cj"},
      {"body > :nth-child( +3N - 1 )", "cj"},
      {"body > :nth-child(3n- 1)", "cj"},
      {"body > :nth-child(+n +6)", "kl"},
      {"body > :nth-last-child(-2n + 3)", "jl"},
      {":nth-child(99999999999n-99999999999)", ""},
      {"p:nth-of-type(2)", "f"},
      {"p:nth-last-of-type(3)", "c"},
      {":nth-child(2 of .x)", "c"},
      {":nth-last-child(1 of .y, h1)", "i"},
      {"p:not(.x)", "f"},
      {"em:not(#c > *, em em)", "g"},
      {":is(h1, p) > :where(a, :unknown)", "e"},
      {":is()", ""},
      {":has(em)", "acfg"},
      {":has(> em)", "cfg"},
      {":has(+ input)", "ij"},
      {":has(~ input)", "bcfij"},
      {":has(> p em > em)", "a"},
      {"p:has(p em)", ""},
      {":has(+ p > a, ~ .y + input)", "bcf"},
      {"p::before, p:after, p::first-line:hover, ::-webkit-x, ::part(x), h1", "b"},
      {"a:visited, :hover, :checked, :state(x), :target, h1:not(:focus)", "b"},
  };
  for (const auto& [selector, ids] : cases) EXPECT_EQ(select(sample(), selector), ids) << selector;
}

// Read as HTML, a document matches its HTML elements by name whatever the case of either; elements of other
// namespaces, and every element of a document read as XML, keep their case.
TEST(Selectors, TypeSelectorsIgnoreCaseOnlyForHtmlElementsReadAsHtml) {
  // Three names test the difference: b is a lower-case HTML name, c an upper-case one, and d an
  // upper-case one in another namespace. As HTML, `P` finds b by ignoring case and d by its exact
  // spelling, but `p` does not find d.
  const std::string text = "<html:body id=a><html:p id=b/><html:DIV id=c/><svg:P id=d/><svg:p id=e/></>";
  const Markup xml(text), html(text, Markup::Reading::Html);
  const struct {
    std::string_view selector, as_xml, as_html;
  } cases[] = {
      {"p", "be", "be"},    {"P", "d", "bd"},       {"div", "", "c"},    {"DIV", "c", "c"},
      {"Body p", "", "be"}, {"BODY > P", "", "bd"}, {"svg|P", "d", "d"},
  };
  for (const auto& [selector, as_xml, as_html] : cases) {
    EXPECT_EQ(select(xml, selector), as_xml) << selector;
    EXPECT_EQ(select(html, selector), as_html) << selector;
  }
}

TEST(Selectors, DefaultNamespaceBindsElementsButNotAttributesOrArguments) {
  // A compound without a type selector is bound as well, so `.y` finds only i, and `#a > a` fails
  // because the body is not in `svg`. Inside `:is()` a bare `.y` is not bound, but `*.y` is, since
  // it has a type selector.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"a", "i"},           {".y", "i"},          {"[id]", "i"}, {"*|*.y", "bi"},
      {"*|*:is(.y)", "bi"}, {"*|*:is(*.y)", "i"}, {"#a > a", ""}};
  for (const auto& [selector, ids] : cases) EXPECT_EQ(select(sample(), selector, "svg"), ids) << selector;
}

TEST(Selectors, Invalid) {
  // One bad member spoils the whole list. White space is not allowed between a dot or colon and
  // its name, nor between `+` and `n`. `:not()` is strict about its arguments where `:is()` drops
  // the unknown ones, and `:has()` cannot be nested.
  for (const std::string_view selector : {"",
                                          "p,",
                                          ",p",
                                          "> p",
                                          "p >",
                                          "p > > a",
                                          "p*",
                                          "#1",
                                          ". x",
                                          ".1",
                                          "p: root",
                                          ":unknown",
                                          "::unknown",
                                          "html|p",
                                          "svg|",
                                          "svg |a|b",
                                          "[]",
                                          "[*]",
                                          "[a=]",
                                          "[a=1]",
                                          "[a~ =b]",
                                          "[a=b c]",
                                          "[html|a]",
                                          "p::before em",
                                          "p::before.x",
                                          ":not()",
                                          ":not(:unknown)",
                                          ":not(::before)",
                                          ":has()",
                                          ":has(:has(p))",
                                          ":lang()",
                                          ":nth-child()",
                                          ":nth-child(1.5)",
                                          ":nth-child(2n 1)",
                                          ":nth-child(+ n)",
                                          ":nth-child(n + -1)",
                                          ":nth-child(n-a)",
                                          ":nth-of-type(1 of p)"}) {
    EXPECT_FALSE(parse(selector)) << selector;
  }
}

TEST(Selectors, Specificity) {
  // The three numbers count ids, then classes, attributes and pseudo-classes, then types. `:is()`,
  // `:not()` and `:has()` count as their most specific argument, matched or not: `p:not(#a, .b.c)`
  // is one id plus one type. `:where()` adds nothing. `:nth-child()` counts as a pseudo-class plus
  // its best argument, here 1 + 1 = 2.
  const std::pair<std::string_view, Specificity> cases[] = {
      {"svg|*", {0, 0, 0}},
      {"ul > li + li", {0, 0, 3}},
      {"#a.b[c]:root:lang(en)", {1, 4, 0}},
      {"p:not(#a, .b.c)", {1, 0, 1}},
      {":is(p, .a p):where(#a)", {0, 1, 1}},
      {":has(> p .a)", {0, 1, 1}},
      {":nth-child(2 of p, .a)", {0, 2, 0}},
  };
  for (const auto& [selector, expected] : cases)
    EXPECT_EQ(parse(selector).value().front().specificity, expected) << selector;
}

// With plain backtracking none of these would finish.
TEST(Selectors, MatchingIsNeverExponential) {
  // No tag is closed, so this is a chain of 100 elements, each inside the one before.
  const Markup deep(repeat("<a id=x>", 100));
  const Markup wide("<r>" + repeat("<a id=x/>", 100));
  // No `b` exists, so every attempt fails, but only at the far left. A matcher that retried each
  // choice of ancestors for the 50 `a` parts would have an astronomical number of them to go
  // through.
  EXPECT_EQ(select(deep, "b " + repeat("a ", 50)), "");
  EXPECT_EQ(select(deep, "b " + repeat("a > a ", 25)), "");
  // Each of the 40 levels asks again about the ancestors, so answers found for inner selectors
  // have to be reused.
  EXPECT_EQ(select(deep, repeat(":is(", 40) + "b" + repeat(" a)", 40)), "");
  EXPECT_EQ(select(deep, ":has(" + repeat("a ", 50) + "b)"), "");
  // The same trap along siblings in place of ancestors; `wide` has 100 of them under one parent.
  EXPECT_EQ(select(wide, "b" + repeat("~a", 50)), "");
  EXPECT_EQ(select(wide, ":has(" + repeat("~a", 50) + "~b)"), "");
  EXPECT_EQ(select(wide, repeat(":nth-child(n of ", 40) + "b" + repeat(")", 40)), "");
  // The selector needs 97 ancestors above its subject, which only the elements at depth 98, 99 and
  // 100 have, hence three ids.
  EXPECT_EQ(select(deep, repeat("a ", 98)), "xxx");
  // A selector of 20,001 parts is refused while parsing, before any matching starts.
  EXPECT_EQ(select(wide, "a" + repeat("+a", 20'000)), "invalid");
}

}  // namespace
}  // namespace vesk::css
