/*
 * Finds attributes by name and guards the reading of an image's optional size.
 */
#include "publication/xhtml/document_model.h"

#include <algorithm>

#include "base/invariant.h"

namespace vesk::publication {

std::optional<std::string_view> ElementAttributes::find(std::string_view name) const {
  const auto found = std::ranges::lower_bound(all, name, {}, &Entry::name);
  // On a miss the search stops at the next greater name or at the end, so both must be ruled out.
  if (found == all.end() || found->name != name) return std::nullopt;
  return found->value;
}

const ImageNode::IntrinsicSize& ImageNode::OptionalIntrinsicSize::value() const {
  if (!has_value()) invariant_stop("an image's intrinsic size must be present");
  return size_;
}

}  // namespace vesk::publication
