#pragma once

#include <string>

#include "layout/fragment/formatting_tree.h"
#include "layout/fragment/fragment.h"

namespace vesk::testing {

// A box or a line to a row, indented by depth, each with its position in its parent and its size:
//
//   block#2 0,0 300x40
//     flow#0 0,10 300x20
//       line 0,0 55x20: "Call "@0 "me"@25 image@45
std::string dump_fragments(const layout::FormattingTree& tree, const layout::BoxFragment& root);

}  // namespace vesk::testing
