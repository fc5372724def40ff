#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "layout/fragment/formatting_context.h"

namespace vesk::layout {

struct TableGridLayout;

// A value for some of a tree's nodes. Layout visits nodes nearly in order, which suits a table better than a hash map.
template <typename Value>
class Measured {
 public:
  std::optional<Value> find(FormattingNodeId node) const {
    return node.value < values_.size() ? values_[node.value] : std::nullopt;
  }

  void remember(FormattingNodeId node, Value value) {
    if (node.value >= values_.size()) values_.resize(std::size_t{node.value} + 1);
    values_[node.value] = std::move(value);
  }

 private:
  std::vector<std::optional<Value>> values_;
};

// The same, for values that hold only at the inline size at which they were measured.
template <typename Value>
class MeasuredAtWidth {
 public:
  std::optional<Value> find(FormattingNodeId node, double inline_size) const {
    auto found = values_.find(node);
    if (!found || found->first != inline_size) return std::nullopt;
    return std::move(found->second);
  }

  void remember(FormattingNodeId node, double inline_size, Value value) {
    values_.remember(node, {inline_size, std::move(value)});
  }

 private:
  Measured<std::pair<double, Value>> values_;
};

// What has been measured in one tree, so that no page measures it again.
struct Measurements {
  std::uint64_t tree_fingerprint = 0;
  Measured<IntrinsicInlineSizes> intrinsic_sizes;
  MeasuredAtWidth<std::shared_ptr<const TableGridLayout>> table_grids;
  // Of floats and table rows when laid out in one piece, which tells whether they fit.
  MeasuredAtWidth<double> unbroken_heights;
};

}  // namespace vesk::layout
