// The colours that have names, looked up in any ASCII case.
#pragma once

#include <optional>
#include <string_view>

#include "css/values/color.h"

namespace vesk::css {

// CSS Color Level 4 §6.1.
std::optional<Rgb> find_named_color(std::string_view name);

// CSS Color Level 4 §6.2, with the deprecated names that word processors still write. They describe a light page.
std::optional<Rgb> find_system_color(std::string_view name);

}  // namespace vesk::css
