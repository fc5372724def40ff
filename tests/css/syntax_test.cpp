#include <string>
#include <string_view>
#include <utility>

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "css/style_text.h"
#include "css/syntax/tokenizer.h"

namespace vesk::css {
namespace {

using namespace std::string_view_literals;
using testing::computed;
using testing::repeat;

std::string describe_tokens(std::string_view text) {
  std::string described;
  const TokenList list(text);
  for (const Token& token : list.tokens()) {
    using enum TokenType;
    if (!described.empty()) described += ' ';
    switch (token.type) {
      case Ident: described += fmt::format("ident({})", token.value); break;
      case AtKeyword: described += fmt::format("at({})", token.value); break;
      case Hash: described += fmt::format("{}({})", token.is_identifier ? "id" : "hash", token.value); break;
      case String: described += fmt::format("string({})", token.value); break;
      case TokenType::Url: described += fmt::format("url({})", token.value); break;
      case Number: described += fmt::format("{}({})", token.is_integer ? "integer" : "number", token.number); break;
      case Percentage: described += fmt::format("percent({})", token.number); break;
      case Dimension: described += fmt::format("dimension({} {})", token.number, token.value); break;
      case Function:
      case ParenBlock:
      case SquareBlock:
      case CurlyBlock: described += fmt::format("open({} {})", token.value, token.nested); break;
      case Whitespace: described += '_'; break;
      case Bad: described += "bad"; break;
      default: described += token.source;
    }
  }
  return described;
}

TEST(CssSyntax, Tokens) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"a/**/b /* open", "ident(a) ident(b) _"},
      {"/*/ */-a --b - é", "ident(-a) _ ident(--b) _ - _ ident(é)"},
      {"1 +.5 -2e2 1e 3.px 50% 1e1em",
       "integer(1) _ number(0.5) _ number(-200) _ dimension(1 e) _ integer(3) . ident(px) _ "
       "percent(50) _ dimension(10 em)"},
      {"#a #1a # @x @1", "id(a) _ hash(1a) _ # _ at(x) _ @ integer(1)"},
      {"<!-- --> <!", "<!-- _ --> _ < !"},
      {R"(\41 b\:c \0 \110000 \d800)", "ident(Ab:c) _ ident(���)"},
      {"a\\\nb\\", "ident(a) \\ _ ident(b�)"},
      {"a\0b"sv, "ident(a�b)"},
      {"'a\"\\\r\nb\\'' \"open\\", "string(a\"b') _ string(open)"},
      {"'broken\nx", "bad _ ident(x)"},
      {"URL( a/*b*/\\).png ) url() url(open", "url(a/*b*/).png) _ url() _ url(open)"},
      {"url( 'a' )", "open(url 2) string(a) _"},
      {"url(a b\\)c)d url(a\"b)", "bad ident(d) _ bad"},
      {"f([a]b)c", "open(f 3) open([ 1) ident(a) ident(b) ident(c)"},
      {"{(}]a", "open({ 4) open(( 3) bad bad ident(a)"},
  };
  for (const auto& [text, tokens] : cases) EXPECT_EQ(describe_tokens(text), tokens) << text;
}

TEST(CssSyntax, RecoversFromErrors) {
  // Each sheet sets the width to 1px, and nothing else.
  const std::string_view sheets[] = {
      "p{width:1px",
      "p{WIDTH : 1PX ! IMPORTANT;width:2px}",
      "p{width:1px;width:2px !important x;width:2px!;width:;width}",
      "p{;;height;width:1px;*height:2px;_height:2px;2px:2px}",
      "p{height:'broken\n;width:1px}",
      "p{height:url(a b);width:1px}",
      "p{height:(;height:2px;);width:1px}",
      "p{height:2px);width:1px}",
      "p{width:1px;height:2px height:3px}",
      "p{a:hover{height:2px} &{height:2px} .c{height:2px} width:1px}",
      "p{@media all{height:2px} @unknown x; width:1px}",
      "p{--x:{a:b;} height:2px;width:1px}",
      "<!-- p{width:1px} -->",
      "@charset 'utf-8';@import 'a.css';@unknown {p{height:2px}} @page{margin:1px} p{width:1px}",
      "@keyframes p{p{height:2px}} p{width:1px}",
      "p{width:1px};p{height:2px}",
      "p{width:1px}} p{height:2px}",
      "p,{height:2px} p,q:unknown{height:2px} {height:2px} p{width:1px} p",
      "@media all{p{width:1px} <!-- p{height:2px}",
      "p{width:calc((1px",
      R"(\70 {w\idth:1p\78})",
  };
  for (const std::string_view sheet : sheets) EXPECT_EQ(computed(sheet), "width: 1") << sheet;
}

TEST(CssSyntax, DropsWhatIsNestedTooDeeply) {
  const auto nested = [](std::string_view open, std::string_view inner, std::string_view close, std::size_t depth) {
    return repeat(open, depth).append(inner) + repeat(close, depth);
  };
  // The rule's own block is one of the 64 levels.
  EXPECT_EQ(computed("p{width:" + nested("calc(", "1px", ")", 63) + '}'), "width: 1");
  EXPECT_EQ(computed(nested("@media all{", "p{width:1px}", "}", 63)), "width: 1");
  EXPECT_EQ(computed(nested(":is(", "p", ")", 64) + "{width:1px}"), "width: 1");
  for (const std::size_t depth : {65, 50'000}) {
    EXPECT_EQ(computed("p{height:" + nested("calc(", "2px", ")", depth) + ";width:1px}"), "width: 1");
    EXPECT_EQ(computed(nested("@media all{", "p{height:2px}", "}", depth) + "p{width:1px}"), "width: 1");
    EXPECT_EQ(computed(nested(":not(", "q", ")", depth) + "{height:2px} p{width:1px}"), "width: 1");
    EXPECT_EQ(computed("@media " + nested("(", "width", ")", depth) + "{p{height:2px}} p{width:1px}"), "width: 1");
  }
}

}  // namespace
}  // namespace vesk::css
