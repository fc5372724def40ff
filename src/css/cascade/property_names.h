// The names of the CSS properties, whether or not a computed style holds their values.
#pragma once

#include <string_view>

namespace vesk::css {

// True for a longhand, shorthand or alias in any ASCII case, and for every custom property.
bool is_property_name(std::string_view name);

}  // namespace vesk::css
