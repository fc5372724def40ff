// The elements whose content HTML reads as text up to their own end tag, whatever looks like markup in it, and where
// that text ends.
#pragma once

#include <cstddef>
#include <string_view>

namespace vesk::source {

// Script and style, which hold raw text wherever they stand.
[[nodiscard]] bool is_raw_text_element(std::string_view name);
// Those and the elements that hold raw text only as HTML's elements. HTML reads references in a title and a textarea,
// which XML does too.
[[nodiscard]] bool is_html_raw_text_element(std::string_view name);

// Where the end tag of the element `name` starts, at or after `from`, or the end of the text.
[[nodiscard]] std::size_t find_end_tag(std::string_view text, std::size_t from, std::string_view name);

// Where a script's end tag starts, at or after `from`, or the end of the text. A script that hides in a comment may
// write another script's tags there: within "<!--" and "-->", the end tag of a script that starts there does not end
// this one.
[[nodiscard]] std::size_t find_script_end(std::string_view text, std::size_t from);

}  // namespace vesk::source
