// References that leave out their ";" read as HTML reads them, which differs between text and a tag's values.
#include <string>
#include <string_view>

#include <fmt/core.h>
#include <gmock/gmock.h>

#include "source/source_tree.h"

namespace vesk::source {
namespace {

struct Read {
  std::string text, title;
  bool operator==(const Read&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type that it prints.
void PrintTo(const Read& read, std::ostream* out) {
  *out << "text '" << read.text << "', title '" << read.title << "'";
}

// The text of the chapter, and the `title` of its first `p`.
Read read(std::string_view text) {
  // A failed parse puts its message in the place of the text, so that a mismatch shows the reason.
  const auto arena = SourceArena::from_xhtml(text);
  if (!arena) return {arena.error().message(), ""};
  const auto p = arena->find_element(SourceArena::root_element(), "p");
  const auto title = p ? arena->element(*p).attribute("title") : std::nullopt;
  // The strings are copies, because the arena ends with this function. A missing title reads as an
  // empty one.
  return {arena->text_content(SourceArena::root_element()), std::string(title.value_or(""))};
}

// In text the longest name that may stand without ";" wins: "&notin " gives "¬in", as "not" may
// and "notin" may not. In a value a letter, a digit or "=" right after the name keeps the
// reference as written, so "&copy2020" stays while "&copy " becomes "© ".
TEST(References, WithoutTheirSemicolonReadInTextAndInValuesAsHtmlDoes) {
  const struct {
    std::string_view why, text;
    Read read;
  } cases[] = {
      {"a letter after the name", "<p>Caf&eacutes and cr&egraveme</p>", {"Cafés and crème", ""}},
      {"a capital after it", "<p>&nbspThe end</p>", {"\u00A0The end", ""}},
      {"a digit after it", "<p>&copy2020 &lt3</p>", {"©2020 <3", ""}},
      {"the longest name that may leave out its semicolon",
       "<p>&notin &noti &notin; &notinx;</p>",
       {"¬in ¬i ∉ ¬inx;", ""}},
      {"an equals sign, and names that hold others",
       "<p>a?b=1&copy=2 &ampx &gt= &AMPlifier</p>",
       {"a?b=1©=2 &x >= &lifier", ""}},
      {"in a value, only before what cannot go on a name",
       R"(<p title="a&copy2020 &notin b&copy=2&copy c&eacutes">x</p>)",
       {"x", "a&copy2020 &notin b&copy=2© c&eacutes"}},
      {"in a chapter that is XHTML but for them",
       R"(<html xmlns="http://www.w3.org/1999/xhtml"><body><p title="&copy2020">Caf&eacutes &lt3</p></body></html>)",
       {"Cafés <3", "&copy2020"}},
      {"in text after a tag that holds one", R"(<p title="&lt3">&lt3</p>)", {"<3", "&lt3"}},
  };
  for (const auto& [why, text, expected] : cases) EXPECT_EQ(read(text), expected) << why;
}

}  // namespace
}  // namespace vesk::source
