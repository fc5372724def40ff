// Media queries (Media Queries Level 4).
#pragma once

#include <string_view>

#include "css/values/device.h"

namespace vesk::css {

// Whether any query of the comma-separated list holds. The empty list does; a malformed query does not.
bool media_matches(std::string_view query_list, const Device& device);

}  // namespace vesk::css
