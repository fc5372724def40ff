// The @import rules at the head of a style sheet. They are taken out before the engine sees the text, since only the
// publication knows what they refer to.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vesk::style {

struct SheetText {
  std::vector<std::string_view> imports;  // The URLs, as written, of the well-formed imports that apply to a screen.
  std::string body;                       // The text without any of its leading @import rules.
};

SheetText split_imports(std::string_view text);

}  // namespace vesk::style
