// From a chapter's document model and style tables to its formatting tree. Content that layout cannot honour is built
// in the nearest form that it can, and noted among the chapter's degradations.
#pragma once

#include <span>
#include <string>

#include <absl/container/flat_hash_map.h>

#include "layout/bridge/chapter_formatting_tree.h"
#include "publication/epub_error.h"
#include "publication/resources/image_dimensions.h"

namespace vesk::layout {

// By `ImageNode::src`, exactly as it stands there. An image without an entry becomes a placeholder.
using ImageDimensionMap = absl::flat_hash_map<std::string, publication::ImageDimensions>;

// The tables gain the styles that the build derives, and end up in the tree. The build fails for a rule whose colour
// cannot be painted and for lengths whose sum is not finite.
publication::EpubResult<ChapterFormattingTree> build_chapter_formatting_tree(
    std::span<const publication::DocumentNode> body_children, source::NodeId body,
    style::LayoutStyleTable layout_styles, style::InlineStyleTable inline_styles,
    const ImageDimensionMap& image_dimensions);

// The tree of a chapter that has no body.
ChapterFormattingTree empty_chapter_formatting_tree();

}  // namespace vesk::layout
