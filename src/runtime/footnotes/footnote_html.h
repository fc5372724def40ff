// A note's content as an HTML fragment that is safe to hand to a web view.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "publication/xhtml/document_model.h"

namespace vesk::runtime {

// Only listed elements, attributes and URL schemes are written, so the result holds no script, style or event handler.
// An element that is not listed leaves its content behind. `directory` is the archive folder of the note's chapter
// (empty, or ending in "/"): a relative URL that starts from a root, or climbs above the archive's root from there, is
// dropped, since a view that resolves it against a copy of the book on disk would leave the book.
[[nodiscard]] std::string serialize_html(std::span<const publication::DocumentNode> nodes, std::string_view directory);

}  // namespace vesk::runtime
