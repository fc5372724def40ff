// The elements that HTML closes without an end tag when another start tag comes: a paragraph at the start of a block,
// a list item at the next item, a cell at the next cell or row; and the end tags that it ignores. Names are matched as
// HTML writes them, in lower case.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace vesk::source {

[[nodiscard]] bool is_heading(std::string_view name);

// What a head holds; anything else ends it, and starts the body when it comes before one.
[[nodiscard]] bool belongs_to_head(std::string_view name);
// What a noscript in the head holds; anything else ends it and the head.
[[nodiscard]] bool belongs_to_noscript_in_head(std::string_view name);

// Whether HTML counts the element among those that a misnested formatting element is moved out of, and where the
// search for an open list item stops.
[[nodiscard]] bool is_special_element(std::string_view name);

// How many of the open elements, outermost first, stay open when a start tag of `name` comes. The outermost always
// stays, since a document has one root.
[[nodiscard]] std::size_t open_after_start_tag(std::span<const std::string> open, std::string_view name);

// Whether an end tag of `name` reaches an open element of that name. HTML ignores the end tag of an inline element
// that would close a block opened inside it, and that of a block that would close a table cell or an object around
// it. The end tags of a table's parts are left to the table.
[[nodiscard]] bool end_tag_reaches(std::span<const std::string> open, std::string_view name);

}  // namespace vesk::source
