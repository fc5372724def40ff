/*
 * Starts Abseil's hasher on a whole record; the `AbslHashValue` overloads walk its fields.
 */
#include "style/contract/hashing.h"

namespace vesk::style {

std::uint64_t style_fingerprint(const InlineFormattingStyle& style) { return absl::HashOf(style); }
std::uint64_t style_fingerprint(const LayoutStyle& style) { return absl::HashOf(style); }

}  // namespace vesk::style
