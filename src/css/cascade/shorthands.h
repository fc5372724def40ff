// The grammars of the shorthands. Each is an `Expander`, and fills its values in the order of the property's targets.
// A part that no computed style holds, such as the variant in `font`, is checked and then left out.
#pragma once

#include <span>

#include "css/cascade/property.h"

namespace vesk::css {

// One value for each target, or fewer: a missing one repeats that of the opposite side, or else the first.
bool expand_repeating(ValueParser& parser, std::span<const Target> targets, std::span<Value> values);
// One or more of the targets' values, in any order.
bool expand_any_order(ValueParser& parser, std::span<const Target> targets, std::span<Value> values);

bool expand_background(ValueParser& parser, std::span<const Target> targets, std::span<Value> values);
bool expand_background_position(ValueParser& parser, std::span<const Target> targets, std::span<Value> values);
bool expand_border(ValueParser& parser, std::span<const Target> targets, std::span<Value> values);
bool expand_border_radius(ValueParser& parser, std::span<const Target> targets, std::span<Value> values);
bool expand_font(ValueParser& parser, std::span<const Target> targets, std::span<Value> values);
bool expand_list_style(ValueParser& parser, std::span<const Target> targets, std::span<Value> values);
bool expand_place_content(ValueParser& parser, std::span<const Target> targets, std::span<Value> values);
bool expand_place_items(ValueParser& parser, std::span<const Target> targets, std::span<Value> values);
bool expand_text_decoration(ValueParser& parser, std::span<const Target> targets, std::span<Value> values);
bool expand_text_wrap(ValueParser& parser, std::span<const Target> targets, std::span<Value> values);
bool expand_vertical_align(ValueParser& parser, std::span<const Target> targets, std::span<Value> values);
bool expand_white_space(ValueParser& parser, std::span<const Target> targets, std::span<Value> values);

}  // namespace vesk::css
