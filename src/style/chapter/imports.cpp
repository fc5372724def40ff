/*
 * Separates a sheet's leading @import rules from the rest of its text. The text is consumed from
 * the front: trivia and @charset rules are copied to the body, an import is cut out whether or not
 * its URL is kept, and the first thing of another kind ends the search and is copied with what
 * follows. The URLs are views into the caller's text, which must outlive them, while the body is a
 * copy.
 */
#include "style/chapter/imports.h"

#include <algorithm>
#include <optional>

#include "base/ascii.h"
#include "base/scanning.h"
#include "base/white_space.h"
#include "css/syntax/trivia.h"

namespace vesk::style {
namespace {

constexpr auto kNowhere = std::string_view::npos;
constexpr std::string_view kImport = "@import";
constexpr std::string_view kUrlFunction = "url(";

// A string ends with its line at the latest, so that a stray quote cannot swallow the sheet.
std::optional<std::size_t> closing_quote(std::string_view text, std::size_t open) {
  const std::size_t close = text.find_first_of(std::string{text[open], '\n'}, open + 1);
  return close != kNowhere && text[close] != '\n' ? std::optional(close) : std::nullopt;
}

// The parenthesis that closes the one at `open`. A quote counts only where it opens the argument.
std::size_t closing_parenthesis(std::string_view text, std::size_t open) {
  // In `url( 'a)b' )` the argument starts at 5 and its string closes at 9, so the search finds the
  // parenthesis at 11, not the one at 7.
  const std::size_t argument = text.size() - trim_start(text.substr(open + 1)).size();
  const bool is_quoted = argument < text.size() && is_quote(text[argument]);
  return text.find(')', is_quoted ? closing_quote(text, argument).value_or(open) : open);
}

// The text before the first semicolon outside strings and parentheses.
std::string_view prelude_of(std::string_view rule) {
  std::size_t at = rule.find_first_of(";\"'(");
  while (at != kNowhere && rule[at] != ';') {
    // A quote without a partner is stepped over like an ordinary character; an unclosed
    // parenthesis makes the whole remaining text the prelude.
    const std::size_t end = rule[at] == '(' ? closing_parenthesis(rule, at) : closing_quote(rule, at).value_or(at);
    if (end == kNowhere) return rule;
    at = rule.find_first_of(";\"'(", end + 1);
  }
  return rule.substr(0, at);
}

std::string_view strip(std::string_view text, char quote) {
  while (text.starts_with(quote)) text.remove_prefix(1);
  while (text.ends_with(quote)) text.remove_suffix(1);
  return text;
}

bool applies_to_screen(std::string_view media) {
  return is_blank(media) || std::ranges::all_of(split(media, ','), [](std::string_view query) {
           return equals_ignoring_ascii_case(trim(query), "all") || equals_ignoring_ascii_case(trim(query), "screen");
         });
}

std::optional<std::string_view> imported_url(std::string_view prelude) {
  std::string_view url;
  std::size_t close = kNowhere;
  if (starts_with_ignoring_ascii_case(prelude, kUrlFunction)) {
    close = closing_parenthesis(prelude, kUrlFunction.size() - 1);
    url = strip(strip(trim(prelude.substr(0, close).substr(kUrlFunction.size())), '"'), '\'');
  } else if (!prelude.empty() && is_quote(prelude.front())) {
    close = prelude.find(prelude.front(), 1);
    url = prelude.substr(0, close).substr(1);
  }
  // An import without its closing quote or parenthesis yields nothing. That test comes first,
  // because `kNowhere + 1` would wrap to 0.
  return close != kNowhere && applies_to_screen(prelude.substr(close + 1)) ? std::optional(url) : std::nullopt;
}

}  // namespace

SheetText split_imports(std::string_view text) {
  SheetText sheet;
  const auto keep = [&](std::size_t length) {
    sheet.body += text.substr(0, length);
    text.remove_prefix(length);
  };
  while (true) {
    keep(css::after_trivia(text, 0));
    if (starts_with_ignoring_ascii_case(text, "@charset")) {
      keep(end_after(text, 0, ";"));
    } else if (starts_with_ignoring_ascii_case(text, kImport)) {
      const std::string_view prelude = prelude_of(text.substr(kImport.size()));
      if (const auto url = imported_url(trim_start(prelude))) sheet.imports.push_back(*url);
      // The 1 is for the semicolon, which a rule at the end of the text may lack. For `@import
      // "a.css";` this removes 7 + 8 + 1 = 16 characters.
      text.remove_prefix(std::min(kImport.size() + prelude.size() + 1, text.size()));
    } else {
      keep(text.size());
      return sheet;
    }
  }
}

}  // namespace vesk::style
