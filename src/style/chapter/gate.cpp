/*
 * Screens CSS text by two independent scans whose findings are weighed together at the end. One
 * looks through the whole text for a backslash; the other consumes a view of the text from the
 * front, rule by rule, and stops at the first thing it does not support or cannot follow. A stop
 * is not in itself a refusal: it counts only when the property found there carries the engine's
 * internal prefix. Findings are appended in text order, and once the inventory has stopped, later
 * texts add only their backslashes.
 */
#include "style/chapter/gate.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "base/ascii.h"
#include "base/result.h"
#include "base/scanning.h"
#include "base/white_space.h"
#include "css/cascade/property_names.h"
#include "style/cascader/break_properties.h"
#include "style/chapter/supported_properties.h"

namespace vesk::style {
namespace {

// The outermost @media is met at depth 0, so eight can be nested and a ninth ends the inventory.
constexpr int kMaxMediaDepth = 8;

bool is_name_character(char c) { return is_ascii_alphanumeric(c) || c == '-'; }

bool has_backslash_outside_comments(std::string_view css) {
  char quote = 0;
  for (std::size_t at = 0; at < css.size(); ++at) {
    const char c = css[at];
    if (c == '\\') return true;
    if (quote) {
      if (c == quote) quote = 0;
    } else if (is_quote(c)) {
      quote = c;
    } else if (css.substr(at, 2) == "/*") {
      at = end_after(css, at + 2, "*/") - 1;
    }
  }
  return false;
}

// `text` is what follows a colon in a selector.
bool continues_as_pseudo_element(std::string_view text) {
  constexpr std::array<std::string_view, 4> kSingleColon = {"before", "after", "first-letter", "first-line"};
  const std::string_view word(text.begin(), std::ranges::find_if_not(text, is_name_character));
  return text.starts_with(':') || std::ranges::any_of(kSingleColon, [&](std::string_view name) {
           return equals_ignoring_ascii_case(word, name);
         });
}

// Walks rules and declarations just far enough to meet the first thing that it does not support or cannot follow.
// Every step returns false at that point.
class CssScanner {
 public:
  explicit CssScanner(std::string_view css) : rest_(css) {}

  // At depth 0 a stray `}` falls to the style rule, which fails on it. Within @media that brace
  // ends the rules, but so does the end of the text, so a block left open there is no failure.
  bool inventory_rules(int depth) {
    while (skip_trivia()) {
      if (rest_.empty() || (depth > 0 && take("}"))) return true;
      if (!(take("@") ? consume_at_rule(depth) : consume_style_rule())) return false;
    }
    return false;
  }

  // The property at which the inventory ended, if that is where it did.
  const std::string& unsupported_property() const { return unsupported_property_; }

 private:
  struct Nesting {
    std::size_t parentheses = 0;
    std::size_t brackets = 0;

    bool is_outermost() const { return parentheses == 0 && brackets == 0; }
  };

  bool take(std::string_view token) {
    if (!rest_.starts_with(token)) return false;
    rest_.remove_prefix(token.size());
    return true;
  }

  std::string_view take_until(std::string_view stops) {
    const std::string_view taken = rest_.substr(0, rest_.find_first_of(stops));
    rest_.remove_prefix(taken.size());
    return taken;
  }

  bool skip_comment_body() {
    rest_.remove_prefix(std::min(rest_.find("*/"), rest_.size()));
    return take("*/");
  }

  bool skip_string_body(char quote) {
    take_until(std::string{quote, '\n', '\r'});
    return take({&quote, 1});
  }

  bool skip_trivia() {
    for (rest_ = trim_start(rest_); take("/*"); rest_ = trim_start(rest_)) {
      if (!skip_comment_body()) return false;
    }
    return true;
  }

  // The next character outside strings and comments; none where the text cannot be followed.
  std::optional<char> bump(Nesting& nesting) {
    while (take("/*")) {
      if (!skip_comment_body()) return std::nullopt;
    }
    if (rest_.empty()) return std::nullopt;
    const char c = rest_.front();
    rest_.remove_prefix(1);
    // A string is consumed whole and reported as its opening quote, so callers do not see a
    // semicolon or brace inside it.
    if (is_quote(c) && !skip_string_body(c)) return std::nullopt;
    // A closing character without an opening one finds its counter at zero and fails; other
    // characters select a counter too, but leave it unchanged.
    std::size_t& depth = c == '(' || c == ')' ? nesting.parentheses : nesting.brackets;
    if (c == '(' || c == '[') ++depth;
    if ((c == ')' || c == ']') && depth-- == 0) return std::nullopt;
    return c;
  }

  bool consume_at_rule(int depth) {
    const auto in_name = [](char c) {
      return is_name_character(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
    };
    const std::string name = to_ascii_lower(std::string_view(rest_.begin(), std::ranges::find_if_not(rest_, in_name)));
    rest_.remove_prefix(name.size());
    if (name == "charset") return consume_charset();
    if (name == "media") {
      return depth < kMaxMediaDepth && consume_prelude(Prelude::AtRule) && inventory_rules(depth + 1);
    }
    // Any other at-rule, @import and @supports among them, ends the inventory.
    if (name != "page" && name != "font-face") return false;
    return consume_prelude(Prelude::AtRule) &&
           consume_declarations(name == "page" ? BlockKind::StyleOrPage : BlockKind::FontFace);
  }

  bool consume_charset() {
    for (take_until("\"';{"); !take(";"); take_until("\"';{")) {
      if (!(take("\"") ? skip_string_body('"') : take("'") && skip_string_body('\''))) return false;
    }
    return true;
  }

  bool consume_style_rule() {
    return !take("{") && consume_prelude(Prelude::Selector) && consume_declarations(BlockKind::StyleOrPage);
  }

  enum class Prelude : std::uint8_t { AtRule, Selector };

  // Through the opening brace.
  bool consume_prelude(Prelude kind) {
    Nesting nesting;
    while (const auto c = bump(nesting)) {
      // At-rule preludes are exempt, since their colons occur in conditions such as `(min-width:
      // 20em)` or in `@page :first`.
      if (c == ':' && kind == Prelude::Selector && continues_as_pseudo_element(rest_)) return false;
      if (nesting.is_outermost() && (c == '{' || c == ';' || c == '}')) return c == '{';
    }
    return false;
  }

  // Through the closing brace.
  bool consume_declarations(BlockKind block) {
    while (skip_trivia()) {
      if (take("}")) return true;
      if (!take(";") && !consume_declaration(block)) return false;
    }
    return false;
  }

  bool consume_declaration(BlockKind block) {
    // A comment between the name and the colon stays in the name and fails the character test
    // below.
    const std::string name = to_ascii_lower(trim(take_until(":\"';{}")));
    if (!take(":") || name.empty() || !std::ranges::all_of(name, is_name_character)) return false;
    const auto value = consume_value();
    if (!value) return false;
    // An author's own custom property passes with any value that can be followed; one with the
    // internal prefix goes on to the checks below.
    if (name.starts_with("--") && !name.starts_with(break_properties::kInternalPrefix)) return true;
    // The engine drops what it does not know, so such a name changes nothing.
    if (is_supported_declaration(block, name, *value) || !css::is_property_name(name)) return true;
    unsupported_property_ = name;
    return false;
  }

  // Up to the semicolon or brace that ends it.
  std::optional<std::string_view> consume_value() {
    const std::string_view start = rest_;
    Nesting nesting;
    for (auto c = bump(nesting); c && c != '{'; c = bump(nesting)) {
      if (!nesting.is_outermost() || (c != ';' && c != '}')) continue;
      // The 1 is the terminator, which is put back because `consume_declarations` has to see a
      // closing brace. For ` red; top: 0}` the lengths are 13 and 8 after the semicolon, so the
      // value is the first 4 characters and `rest_` starts at the semicolon again.
      const std::size_t length = start.size() - rest_.size() - 1;
      rest_ = start.substr(length);
      return start.substr(0, length);
    }
    return std::nullopt;
  }

  std::string_view rest_;
  std::string unsupported_property_;
};

}  // namespace

Screening::Screening(std::string_view css) : has_backslash_(has_backslash_outside_comments(css)) {
  CssScanner scanner(css);
  inventory_ended_ = !scanner.inventory_rules(0);
  // Other unsupported properties end the inventory without being kept, so `verdict` lets them
  // pass.
  if (scanner.unsupported_property().starts_with(break_properties::kInternalPrefix)) {
    internal_property_ = scanner.unsupported_property();
  }
}

void Screening::append(const Screening& next) {
  has_backslash_ |= next.has_backslash_;
  if (inventory_ended_) return;
  // An inventory that has not ended has recorded no property, so nothing is lost by overwriting.
  inventory_ended_ = next.inventory_ended_;
  internal_property_ = next.internal_property_;
}

std::expected<void, CascaderSourceRejection> Screening::verdict(std::size_t source_index) const {
  using Rejection = CascaderSourceRejection;
  if (has_backslash_) return std::unexpected(Rejection{source_index, Rejection::BackslashEscape{}});
  if (!internal_property_) return {};
  return std::unexpected(Rejection{source_index, Rejection::UnsupportedProperty{*internal_property_}});
}

std::expected<void, CascaderSourceRejection> validate_cascader_source_arena(const source::SourceArena& arena) {
  for (const source::SourceNode& node : arena.nodes()) {
    const auto style = node.element() ? node.element()->attribute("style") : std::nullopt;
    // The attribute holds bare declarations, so it is wrapped as a rule that the scanner can read:
    // `color: red` becomes `*{color: red}`. The first refused node ends the loop, and its index is
    // reported.
    if (style) VESK_CHECK(Screening(fmt::format("*{{{}}}", *style)).verdict(arena.id_of(node).index));
  }
  return {};
}

}  // namespace vesk::style
