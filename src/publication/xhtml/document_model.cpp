#include "publication/xhtml/document_model.h"

#include <algorithm>

namespace vesk::publication {

std::optional<std::string_view> ElementAttributes::find(std::string_view name) const {
  const auto found = std::ranges::lower_bound(all, name, {}, &Entry::name);
  if (found == all.end() || found->name != name) return std::nullopt;
  return found->value;
}

}  // namespace vesk::publication
