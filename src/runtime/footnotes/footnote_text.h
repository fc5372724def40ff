// A note's content as plain text, for previews and for assistive technology.
#pragma once

#include <span>
#include <string>

#include "publication/xhtml/document_model.h"

namespace vesk::runtime {

// Trimmed, with a space between each block and its neighbours. Images leave no trace.
[[nodiscard]] std::string collect_text(std::span<const publication::DocumentNode> nodes);

}  // namespace vesk::runtime
