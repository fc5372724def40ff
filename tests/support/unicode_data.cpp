/*
 * Reads the Unicode test files into lines of bare content and turns the fields of a line into
 * characters and expected breaks.
 */
#include "support/unicode_data.h"

#include <fstream>
#include <stdexcept>

#include "base/white_space.h"

namespace vesk::testing {

std::vector<std::string> unicode_test_lines(std::string_view file) {
  const std::string path = "/usr/share/unicode/" + std::string(file);
  std::ifstream stream(path);
  if (!stream) throw std::runtime_error("cannot read " + path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(stream, line);) {
    // Without a '#', find gives npos and substr keeps the whole line.
    const std::string_view content = trim(std::string_view(line).substr(0, line.find('#')));
    if (!content.empty()) lines.emplace_back(content);
  }
  return lines;
}

SegmentationCase parse_segmentation_case(std::string_view line) {
  SegmentationCase parsed;
  const std::vector<std::string_view> words = split_white_space(line);
  // Marks and code points alternate. "÷ 0061 × 0301 ÷" gives two characters with the breaks true
  // and false; the closing mark has no character after it and is left out.
  for (std::size_t i = 0; i + 1 < words.size(); i += 2) {
    parsed.breaks_before.push_back(words[i] == "÷");
    parsed.text.push_back(parse_code_point(words[i + 1]));
  }
  return parsed;
}

char32_t parse_code_point(std::string_view hex) {
  return static_cast<char32_t>(std::stoul(std::string(hex), nullptr, 16));
}

}  // namespace vesk::testing
