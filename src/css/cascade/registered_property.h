// A custom property that an @property rule has given a type (CSS Properties and Values API Level 1).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "css/syntax/token_stream.h"

namespace vesk::css {

struct ValueContext;

struct RegisteredProperty {
  // One of the alternatives of the `syntax` descriptor.
  struct Component {
    enum class Kind : std::uint8_t { Length, Number, Percentage, LengthPercentage, Angle, Color, CustomIdent, Keyword };
    enum class Multiplier : std::uint8_t { One, SpaceSeparated, CommaSeparated };

    Kind kind = Kind::Keyword;
    Multiplier multiplier = Multiplier::One;
    std::string keyword;
  };

  std::string name;
  std::vector<Component> syntax;  // empty for "*"
  bool inherits = false;
  std::optional<std::string> initial_value;

  // The computed value as CSS text: lengths in px, angles in degrees, keywords as the syntax spells them.
  // Nothing if the value does not fit the syntax.
  std::optional<std::string> compute(std::string_view value, ValueContext& context) const;
};

// Nothing if the rule is invalid.
std::optional<RegisteredProperty> parse_property_rule(TokenStream prelude, TokenStream block);

}  // namespace vesk::css
