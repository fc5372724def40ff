// Splits tokens into rules and declarations, with the error recovery of CSS Syntax Level 3 §5.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "css/syntax/token_stream.h"

namespace vesk::css {

struct RawRule {
  std::string_view at_name;  // empty for a style rule
  TokenStream prelude;
  std::optional<TokenStream> block;  // absent when a semicolon or the end came first
};

struct RawDeclaration {
  std::string_view name;
  TokenStream value;  // without "!important"
  bool is_important = false;
};

enum class RuleLevel : std::uint8_t { Sheet, Nested };

// The next rule of a sheet or of a group rule's block; nothing at the end.
std::optional<RawRule> next_rule(TokenStream& rules, RuleLevel level);

// The next declaration of a block; nothing at the end. Nested rules and whatever is malformed are passed over.
std::optional<RawDeclaration> next_declaration(TokenStream& block);

constexpr bool is_custom_property_name(std::string_view name) { return name.size() > 2 && name.starts_with("--"); }

}  // namespace vesk::css
