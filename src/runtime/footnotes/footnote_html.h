// A note's content as an HTML fragment that is safe to hand to a web view.
#pragma once

#include <span>
#include <string>

#include "publication/xhtml/document_model.h"

namespace vesk::runtime {

// Only listed elements, attributes and URL schemes are written, so the result holds no script, style or event handler.
// An element that is not listed leaves its content behind.
[[nodiscard]] std::string serialize_html(std::span<const publication::DocumentNode> nodes);

}  // namespace vesk::runtime
