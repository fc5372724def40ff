#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "publication/xhtml/document_model.h"
#include "style/contract/layout_style.h"

namespace vesk::layout {

// A bare bullet, or a number and a full stop, for the item of that ordinal. Nothing for the style `none`. Letters and
// Roman numerals count from 1, and an ordinal below that is written in decimal digits (CSS Counter Styles 3 §6.1).
std::optional<std::string> list_marker_text(style::ListStyleType type, std::int64_t ordinal);

// Numbers the items of one `ol` or `ul` as its attributes and theirs say (HTML §4.4.5, §4.4.8).
class ListNumbering {
 public:
  // `item_count` is that of the list's own `li` children, from which a reversed list counts down.
  ListNumbering(const publication::SharedAttributes& list, std::uint32_t item_count);

  // The ordinal of the next item, which its `value` attribute may set.
  std::int64_t next(const publication::SharedAttributes& item);

 private:
  std::int64_t next_ = 1;
  std::int64_t step_ = 1;
};

// An item outside any list.
inline constexpr std::int64_t kLoneItemOrdinal = 1;

}  // namespace vesk::layout
