// Forced breaks, the table border model and `ruby-align` travel through the CSS engine as registered custom
// properties. Their declarations are renamed before parsing, and their values read back after the cascade.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "css/cascade/computed_style.h"
#include "style/contract/inline_style.h"
#include "style/contract/layout_style.h"

namespace vesk::style::break_properties {

inline constexpr std::string_view kInternalPrefix = "--vesk-internal-";

// The @property rules that give the internal properties their syntax, inheritance and initial values.
std::string_view registration_sheet();

enum class TextKind : std::uint8_t { Stylesheet, DeclarationList };

// The text with those declarations renamed, and the prefixed forms of `writing-mode` too. Only names change; nothing
// is returned when none does.
std::optional<std::string> rewrite(std::string_view text, TextKind kind);

enum class Edge : std::uint8_t { Before, After };

// Every hint but `column` is `Auto`. Nothing when the property is missing.
std::optional<BreakBetween> project(const css::ComputedStyle& style, Edge edge);
bool project_border_collapse(const css::ComputedStyle& style);
BorderSpacing project_border_spacing(const css::ComputedStyle& style);
RubyAlign project_ruby_align(const css::ComputedStyle& style);
// Where a table caption stands: `bottom` and `block-end` put it after the table.
CaptionSide project_caption_side(const css::ComputedStyle& style);

}  // namespace vesk::style::break_properties
