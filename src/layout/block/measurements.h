#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include <absl/container/flat_hash_map.h>

#include "layout/fragment/formatting_context.h"

namespace vesk::layout {

struct TableGridLayout;

// For each node, a value that holds at the inline size at which it was last measured.
template <typename Value>
class MeasuredAtWidth {
 public:
  std::optional<Value> find(FormattingNodeId node, double inline_size) const {
    const auto found = values_.find(node);
    if (found == values_.end() || found->second.first != inline_size) return std::nullopt;
    return found->second.second;
  }

  void remember(FormattingNodeId node, double inline_size, Value value) {
    values_.insert_or_assign(node, std::pair(inline_size, std::move(value)));
  }

 private:
  absl::flat_hash_map<FormattingNodeId, std::pair<double, Value>> values_;
};

// What has been measured in one tree, so that no page measures it again.
struct Measurements {
  std::uint64_t tree_fingerprint = 0;
  absl::flat_hash_map<FormattingNodeId, IntrinsicInlineSizes> intrinsic_sizes;
  MeasuredAtWidth<std::shared_ptr<const TableGridLayout>> table_grids;
  // Of floats and table rows when laid out in one piece, which tells whether they fit.
  MeasuredAtWidth<double> unbroken_heights;
};

}  // namespace vesk::layout
