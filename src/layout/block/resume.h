// How break tokens travel up the tree at the end of a page, and down it again at the start of the next.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "layout/fragment/formatting_context.h"

namespace vesk::layout {

// Whether `step` names one of `children`, at its true position.
bool names_child(PathStep step, std::span<const FormattingNodeId> children);

// The index of the child at which a container starts: their number when only floats are left.
LayoutResult<std::uint32_t> resume_point(std::span<const FormattingNodeId> children, const BreakToken* token);

// The token for the first node of `token`'s path. None when the break was before that node, which then starts afresh.
LayoutResult<std::optional<BreakToken>> descend_token(const BreakToken& token);

// The token for the node that is `levels` steps down the path.
BreakToken token_below(const BreakToken& token, std::uint32_t levels);

// The token for the parent of a `child` that broke with `token`.
BreakToken lift_token(BreakToken token, PathStep child);

inline BreakToken token_before(PathStep child) { return {.path = {child}}; }

}  // namespace vesk::layout
