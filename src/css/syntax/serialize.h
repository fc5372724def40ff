// Writes names and strings so that they read back as the same tokens (CSSOM §2.1).
#pragma once

#include <string>
#include <string_view>

namespace vesk::css {

std::string serialize_identifier(std::string_view name);
std::string serialize_string(std::string_view text);

}  // namespace vesk::css
