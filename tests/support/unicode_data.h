// The conformance files of the Unicode Character Database, from Debian's package unicode-data.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vesk::testing {

// The lines of a file, without comments and blank lines. Throws when the file is missing.
std::vector<std::string> unicode_test_lines(std::string_view file);

// A line of a segmentation test, such as "÷ 0061 × 0301 ÷".
struct SegmentationCase {
  std::u32string text;
  std::vector<bool> breaks_before;  // one for each character
};
SegmentationCase parse_segmentation_case(std::string_view line);

char32_t parse_code_point(std::string_view hex);

}  // namespace vesk::testing
