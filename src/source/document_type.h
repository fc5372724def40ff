// A chapter's own document type declaration, kept where it declares entities for the chapter to use: XML expands
// those, and the normaliser leaves their references to it.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace vesk::source {

struct OwnEntities {
  std::size_t start = 0;  // of the declaration's "<!DOCTYPE"
  std::size_t end = 0;    // just after its ">"
  std::vector<std::string_view> names;
};

// The document type declaration that stands before the root, when its internal subset declares general entities
// whose values it writes out. Entities from elsewhere, which nothing loads, and parameter entities do not count.
[[nodiscard]] std::optional<OwnEntities> own_entities(std::string_view text);

}  // namespace vesk::source
