/*
 * Gathers the targets' addresses into one static table that callers can search.
 */
#include "fuzz/target.h"

namespace vesk::fuzz {

std::span<const Target* const> targets() {
  static constexpr const Target* kTargets[] = {&kArchive, &kXhtml, &kCss, &kRequest, &kFont, &kChapter, &kCalls};
  return kTargets;
}

}  // namespace vesk::fuzz
