// The chapter target's input is text, so that a finding can be read and cut down by hand:
//
//   300 200 10 16 2        a line of layout parameters
//   p { float: left }      a style sheet, up to the first "<"
//   <p>Text</p>            the content of the body
#pragma once

#include <algorithm>
#include <string_view>

namespace vesk::fuzz {

struct ChapterInput {
  // Width, height, margin, font size, render ratio, pages in a spread, line height. Those left out have defaults.
  std::string_view layout;
  std::string_view css;
  std::string_view body;

  static ChapterInput split(std::string_view text) {
    const std::string_view head = text.substr(0, text.find('<'));
    const std::string_view layout = head.substr(0, head.find('\n'));
    return {layout, head.substr(std::min(layout.size() + 1, head.size())), text.substr(head.size())};
  }
};

}  // namespace vesk::fuzz
