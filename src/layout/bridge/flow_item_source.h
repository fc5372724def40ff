// What ties an inline item back to the chapter's document model.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <absl/container/inlined_vector.h>

#include "layout/fragment/heap_optional.h"
#include "publication/xhtml/document_model.h"

namespace vesk::layout {

// An href as the document wrote it, shared by everything inside its link. Null for no link.
using SharedLink = std::shared_ptr<const std::string>;

// A stretch of an item's text that stands for as many units of a text node's `text`. All count UTF-16 code units.
struct SourceTextRange {
  std::uint32_t item_offset = 0;
  std::uint32_t source_offset = 0;
  std::uint32_t len = 0;

  bool operator==(const SourceTextRange&) const = default;
};

// Most items are a single word, whose range then needs no storage of its own.
using SourceTextRanges = absl::InlinedVector<SourceTextRange, 1>;

struct FlowItemSource {
  // The path of the node that the item came from; absent for a space or a line break that stands alone, and for an
  // empty box. With ranges, it always names a text node.
  std::optional<publication::SourcePlace> source_path{};
  // Ascending in both offsets. Collapsed spaces, line breaks and alternative text lie in no range.
  SourceTextRanges text_ranges{};
  SharedLink link{};
  HeapOptional<std::string> alt{};  // Of an image; never empty.
};

}  // namespace vesk::layout
