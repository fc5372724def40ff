/*
 * Moves break tokens between the levels of the tree. The first step of a token's path names a
 * child of the container that holds the token, so going down strips steps and `lift_token` puts
 * one in front. The depths of broken floats count from the same container and have to shift along
 * with the path.
 */
#include "layout/block/resume.h"

#include <fmt/core.h>

namespace vesk::layout {

bool names_child(PathStep step, std::span<const FormattingNodeId> children) {
  return step.child_index < children.size() && children[step.child_index] == step.node;
}

LayoutResult<std::uint32_t> resume_point(std::span<const FormattingNodeId> children, const BreakToken* token) {
  if (!token) return 0;
  if (token->path.empty()) {
    if (token->floats.empty()) return invalid_layout("break token carries an empty resume path");
    // Past the last child, so nothing in the flow is resumed: with three children this is 3.
    return static_cast<std::uint32_t>(children.size());
  }
  const PathStep step = token->path.front();
  if (!names_child(step, children)) {
    return invalid_layout(fmt::format("break token resumes at unknown child {}", step.node.value));
  }
  return step.child_index;
}

LayoutResult<std::optional<BreakToken>> descend_token(const BreakToken& token) {
  BreakToken inner = token_below(token, 1);
  if (!inner.path.empty() || !inner.floats.empty()) return inner;
  // No path, no floats and no offset mean that nothing of the node has been placed yet.
  if (token.offset.value_or(0) == 0) return std::nullopt;
  return invalid_layout(
      "a break token cannot resume inside a block container without naming the interrupted descendant");
}

BreakToken token_below(const BreakToken& token, std::uint32_t levels) {
  BreakToken inner;
  // The offset, lines and cells belong to the node at the path's end, so they go along only while
  // steps remain.
  if (token.path.size() > levels) {
    inner.path.assign(token.path.begin() + levels, token.path.end());
    inner.offset = token.offset;
    inner.lines = token.lines;
    inner.lines_placed = token.lines_placed;
    inner.cells = token.cells;
  }
  for (const FloatBreak& cut : token.floats) {
    // Floats of shallower depth belong to a container further up.
    if (cut.depth >= levels) inner.floats.push_back({cut.token, cut.node, cut.depth - levels});
  }
  return inner;
}

BreakToken lift_token(BreakToken token, PathStep child) {
  token.path.insert(token.path.begin(), child);
  for (FloatBreak& cut : token.floats) ++cut.depth;
  return token;
}

}  // namespace vesk::layout
