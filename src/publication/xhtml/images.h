// The two ways in which a chapter shows an image. Neither function sets the node's source path.
#pragma once

#include <optional>

#include "publication/xhtml/document_model.h"
#include "source/source_tree.h"

namespace vesk::publication {

// Nothing when the `img` has no source.
[[nodiscard]] std::optional<ImageNode> convert_img(const source::SourceArena& arena, source::NodeId img);

// An `svg` stands for the first image inside it, which is how covers are commonly written; nothing when it has none.
[[nodiscard]] std::optional<ImageNode> convert_svg_wrapper(const source::SourceArena& arena, source::NodeId svg);

}  // namespace vesk::publication
