// Turns properties that were pushed over overlapping ranges into runs of text with one style each.
#pragma once

#include <cstdint>
#include <vector>

#include "tessel/style.h"

namespace vesk::tessel {

// The runs cover the text in order, and neighbours differ. There is always one, empty for an empty text.
struct StyleRuns {
  std::vector<ResolvedStyle> styles;
  std::vector<std::uint32_t> ends;  // for each style, the byte at which its run ends
};

class RangedStyleBuilder {
 public:
  void begin(std::uint32_t text_length);
  void push(const StyleProperty& property, TextRange range);
  // Closes the builder until the next `begin`.
  StyleRuns finish();

 private:
  struct RangedProperty {
    StyleProperty property;
    TextRange range;
  };

  void check_open() const;

  std::vector<RangedProperty> properties_;
  std::vector<std::uint32_t> cuts_;
  std::uint32_t text_length_ = 0;
  bool is_open_ = false;
};

}  // namespace vesk::tessel
