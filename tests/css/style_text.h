// Runs the cascade and prints what it computed.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "css/cascade/cascade.h"
#include "css/markup.h"

namespace vesk::testing {

inline constexpr css::Device kDevice{.width = 400, .height = 800};

css::CascadeSheet sheet(std::string_view text, css::Origin origin = css::Origin::Author);

// The longhands that do not have their initial value, as "name: value" joined by "; ".
std::string describe(const css::ComputedStyle& style);

// The described style of the element whose id is "t".
std::string computed(std::span<const css::CascadeSheet> sheets, std::string_view markup,
                     const css::Device& device = kDevice);
std::string computed(std::string_view author_sheet, std::string_view markup = "<r><p id=t class=c/></>");

}  // namespace vesk::testing
