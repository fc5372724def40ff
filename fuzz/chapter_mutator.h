#pragma once

#include <string>
#include <string_view>

namespace vesk::fuzz {

// An input of the chapter target with one element, declaration, rule, number or piece of text changed. Markup that was
// well-formed stays so.
std::string mutate_chapter(std::string_view input, unsigned seed);

}  // namespace vesk::fuzz
