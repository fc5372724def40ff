// Reads property values straight into their computed form. A value that never looks at its element's environment is
// computed once, when its sheet is parsed; any other is only validated then, and parsed again for each style that it
// ends up in. Whether a value is valid must therefore never depend on the environment.
#pragma once

#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "css/syntax/token_stream.h"
#include "css/values/color.h"
#include "css/values/device.h"
#include "css/values/font.h"
#include "css/values/keywords.h"
#include "css/values/list.h"
#include "css/values/text.h"

namespace vesk::css {

class Url;

// What relative values are relative to. While one of these properties is itself being computed, it is the parent's.
struct Environment {
  Device device;
  float font_size = device.default_font_size;
  float root_font_size = device.default_font_size;
  LineHeight line_height;
  LineHeight root_line_height;
  float font_weight = 0;
  AbsoluteColor color;
  TextAlign text_align{};
  Direction parent_direction{};
  bool is_vertical = false;
};

struct ValueContext {
  Environment environment;
  const Url* base = nullptr;
  bool used_environment = false;
};

inline constexpr std::string_view kCssWideKeywords = "initial inherit unset revert revert-layer";

// An identifier that an author may choose as a name (CSS Values Level 4 §4.2).
inline bool is_custom_identifier(const Token& token) {
  return token.type == TokenType::Ident && !find_keyword(kCssWideKeywords, token.value) &&
         !find_keyword("default", token.value);
}

// A function `std::optional<T> parse_x(ValueParser&)` that fails may have consumed tokens: `attempt` gives them back.
class ValueParser : public TokenStream {
 public:
  ValueParser(TokenStream stream, ValueContext& context) : TokenStream(stream), context_(&context) {}

  ValueParser arguments_of(const Token& function) const { return {inside(function), *context_}; }

  const Environment& environment() const {
    context_->used_environment = true;
    return context_->environment;
  }
  const Url* base() const { return context_->base; }

  template <typename Parse>
  auto attempt(Parse parse) {
    ValueParser trial = *this;
    auto value = parse(trial);
    if (value) *this = trial;
    return value;
  }

  // Like `attempt`, but the value must be all that is left.
  template <typename Parse>
  auto entirely(Parse parse) {
    auto value = attempt(parse);
    return at_end() ? value : decltype(value){};
  }

  // For the parts of a value that may come in any order, once each: parses one into `part` unless it is there already.
  template <typename T, typename Parse>
  bool fill(std::optional<T>& part, Parse parse) {
    if (part) return false;
    part = attempt(parse);
    return part.has_value();
  }

  // The same for a part that is a single keyword.
  bool flag(bool& is_set, std::string_view keyword) {
    if (is_set) return false;
    is_set = take_keyword(keyword).has_value();
    return is_set;
  }

 private:
  ValueContext* context_;
};

// One of the keywords of values/keywords.h.
template <typename Keyword>
std::optional<Keyword> parse_keyword(ValueParser& parser) {
  const auto index = parser.take_keyword(keywords_of(Keyword{}));
  return index ? std::optional(static_cast<Keyword>(*index)) : std::nullopt;
}

// The value that a table of pairs gives for the next keyword. Each entry may have several, separated by spaces.
template <const auto& Table>
auto parse_from(ValueParser& parser) -> std::optional<std::remove_cvref_t<decltype(Table[0].second)>> {
  for (const auto& [keywords, value] : Table) {
    if (parser.take_keyword(keywords)) return value;
  }
  return std::nullopt;
}

template <auto Parse>
using ParsedBy = typename std::invoke_result_t<decltype(Parse), ValueParser&>::value_type;

// One or more items, separated by commas.
template <auto ParseItem>
std::optional<List<ParsedBy<ParseItem>>> parse_list(ValueParser& parser) {
  std::vector<ParsedBy<ParseItem>> items;
  do {
    auto item = ParseItem(parser);
    if (!item) return std::nullopt;
    items.push_back(std::move(*item));
  } while (parser.take(TokenType::Comma));
  return List(std::move(items));
}

}  // namespace vesk::css
