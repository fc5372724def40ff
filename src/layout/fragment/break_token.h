#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "layout/fragment/fragment.h"
#include "layout/fragment/node_id.h"

namespace vesk::layout {

// One step down the tree: a node, and its position among its parent's children.
struct PathStep {
  FormattingNodeId node;
  std::uint32_t child_index = 0;

  bool operator==(const PathStep&) const = default;
};

struct FloatBreak;
struct CellBreak;

// Where the layout of a node stopped, and so where the next page takes it up. A token means something only with the
// tree and the constraints that produced it.
struct BreakToken {
  // From a child of the node down to the node at which to resume. Empty when only floats are left.
  std::vector<PathStep> path;
  // How much of the last node of the path earlier pages hold. Absent when the break is before that node.
  std::optional<double> offset;
  // The paragraph that was split, when the path ends in one. Its lines depend on the floats that stood beside its
  // start, so laying it out again on the next page could give other lines, and lose or repeat text.
  std::shared_ptr<const BoxFragment> lines;
  // How many of those lines earlier pages hold.
  std::uint32_t lines_placed = 0;
  // The floats that the break cut, which resume before anything else.
  std::vector<FloatBreak> floats;
  // When the path ends in a table row whose cells broke side by side: where each cell that earlier pages did
  // not finish goes on, in the row's order. A cell that is not listed has ended.
  std::vector<CellBreak> cells;

  // Whether both stand for the same place in the tree.
  bool operator==(const BreakToken& other) const;
};

struct FloatBreak {
  BreakToken token;
  FormattingNodeId node;
  // How far down the path the float's container is: 0 for the node that the enclosing token belongs to.
  std::uint32_t depth = 0;

  bool operator==(const FloatBreak&) const = default;
};

struct CellBreak {
  PathStep cell;     // Among the row's children.
  BreakToken token;  // The cell's own, from the cell down.

  bool operator==(const CellBreak&) const = default;
};

inline bool BreakToken::operator==(const BreakToken& other) const {
  return path == other.path && offset == other.offset && lines_placed == other.lines_placed && floats == other.floats &&
         cells == other.cells;
}

}  // namespace vesk::layout
