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
// nothing. Fails when the tree that it makes would be too deep for a chapter.
[[nodiscard]] SourceResult<std::optional<std::string>> repair_mismatched_tags(std::string_view normalized);

// Whether normalising may cut something out from between two pieces of the text, and so join them into one name or
// value: a control character, a reference to no character, or a document type declaration that may stand in a tag.
[[nodiscard]] bool may_join_pieces(std::string_view text);

}  // namespace vesk::source
