// Finds the elements that declare an `epub:type`, as the document model would hold them, without building that model.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "source/source_tree.h"

namespace vesk::publication {

// Its views are the source tree's.
struct EpubTypeAttributeHint {
  std::string_view epub_type;            // the whole value, not split into tokens
  std::optional<std::string_view> href;  // of an `a`; for a block, of the nearest `a` that wraps it
  std::optional<std::string_view> id;
  bool block = false;

  bool operator==(const EpubTypeAttributeHint&) const = default;
};

// The typed elements of the body, in the order in which they close.
[[nodiscard]] std::vector<EpubTypeAttributeHint> scan_epub_type_attribute_hints(const source::SourceArena& arena);

// False only when no `epub:type` in the chapter text can contain `word`. Far cheaper than a parse.
[[nodiscard]] bool may_declare_epub_type(std::string_view text, std::string_view word);

}  // namespace vesk::publication
