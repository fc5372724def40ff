// The names under which a chapter's tables hold their records: dense, from 0, in order of first interning.
#pragma once

#include <compare>
#include <cstdint>
#include <utility>

namespace vesk::style {

struct InlineFormattingStyle;
struct LayoutStyle;

template <class Record>
struct RecordId {
  std::uint32_t index = 0;

  auto operator<=>(const RecordId&) const = default;
  template <class H>
  friend H AbslHashValue(H h, RecordId id) {
    return H::combine(std::move(h), id.index);
  }
};

using StyleId = RecordId<InlineFormattingStyle>;
using LayoutStyleId = RecordId<LayoutStyle>;

}  // namespace vesk::style
