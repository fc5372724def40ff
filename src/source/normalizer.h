// Chapters are often HTML that only looks like XHTML. These functions make such text acceptable to an XML parser,
// changing as little as they can; each gives nothing when the text needs no change. All take linear time.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "source/source_error.h"

namespace vesk::source {

// Removes document type declarations, closes void elements and sanitises character data.
[[nodiscard]] std::optional<std::string> normalize_xhtml_source(std::string_view text);

// Closes the elements that an outer end tag, or the end of the text, leaves open, and removes end tags that close
// nothing. Fails when that would nest elements too deeply.
[[nodiscard]] SourceResult<std::optional<std::string>> repair_mismatched_tags(std::string_view normalized);

// How many elements are open at most, counting tags without matching their names.
[[nodiscard]] std::size_t max_element_depth(std::string_view text);

}  // namespace vesk::source
