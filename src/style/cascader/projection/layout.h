// Computed values as layout styles. The work grows with the number of distinct styles, not of elements.
#pragma once

#include "css/cascade/cascade.h"
#include "style/cascader/dom_storage.h"
#include "style/cascader/projection/line_frame.h"
#include "style/contract/style_table.h"

namespace vesk::style::projection {

// An element with a value that the record cannot express gets the anonymous block style with its own `display`: a
// hidden element stays hidden, and a table row stays a row.
StyleTableResult<LayoutStyleTable> project_layout(const DomStorage& dom, const css::DocumentStyles& styles,
                                                  PageFrame page);

}  // namespace vesk::style::projection
