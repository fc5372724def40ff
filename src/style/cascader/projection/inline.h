// Computed values as inline styles. The work grows with the number of distinct styles, not of elements.
#pragma once

#include "css/cascade/cascade.h"
#include "style/cascader/dom_storage.h"
#include "style/cascader/projection/line_frame.h"
#include "style/contract/style_table.h"

namespace vesk::style::projection {

// An element with a value that the record cannot express keeps an empty slot.
StyleTableResult<InlineStyleTable> project_inline(const DomStorage& dom, const css::DocumentStyles& styles,
                                                  PageFrame page);

}  // namespace vesk::style::projection
