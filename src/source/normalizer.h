// Chapters are often HTML that only looks like XHTML. These functions make such text acceptable to an XML parser,
// changing as little as they can; each gives nothing when the text needs no change. All take linear time.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "source/source_error.h"

namespace vesk::source {

// Removes document type declarations but one that declares the chapter's own entities, closes void elements and
// sanitises character data.
[[nodiscard]] std::optional<std::string> normalize_xhtml_source(std::string_view text);

// Removes every document type declaration, as HTML, which reads none, has the text.
[[nodiscard]] std::optional<std::string> without_doctypes(std::string_view text);

// Reads text that XML refuses as HTML reads it, and writes that as XML: a "<" that starts no tag and text that only
// looks like a tag stay letters; attributes are quoted and the first of a repeated name kept; a comment inside a tag is
// cut out; the elements that HTML closes without an end tag are closed there, and so are those that an outer end tag
// or the end of the text leaves open; end tags that close nothing are removed; text before the root goes into the body.
[[nodiscard]] std::optional<std::string> repair_mismatched_tags(std::string_view normalized);

// Whether the repair would cut a comment or a processing instruction out of a tag, and so join what stands on either
// side of it.
[[nodiscard]] bool repair_cuts_into_tags(std::string_view text);

// Whether normalising or repairing may cut something out from between two pieces of the text, and so join them into
// one name or value: a control character, a reference to no character, or a declaration, comment or processing
// instruction that may stand in a tag; or whether the document type that it keeps may add to names and values.
[[nodiscard]] bool may_join_pieces(std::string_view text);

}  // namespace vesk::source
