// Unicode's full lower-casing, the same in every locale.
#pragma once

#include <string>
#include <string_view>

namespace vesk {

// A capital sigma at the end of a word becomes a final sigma, and U+0130 becomes two characters.
std::string to_lowercase(std::string_view text);

// Lower-cases one character without regard to its neighbours.
void append_lowercase(std::string& text, char32_t c);

}  // namespace vesk
