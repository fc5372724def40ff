// Where a line may be stretched: after spaces and around CJK characters (CSS Text 3 §7.4).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include <absl/container/inlined_vector.h>

#include "tessel/style.h"

namespace vesk::layout {

// A character moves by the shares of all the opportunities up to its own position, and by one more if it is among
// the `cjk_starts`. Positions are bytes, in ascending order.
struct JustifyPlan {
  struct Opportunity {
    std::uint32_t position = 0;
    std::uint32_t count = 0;
    std::uint32_t running_total = 0;  // Its own shares included.
  };

  absl::InlinedVector<Opportunity, 32> opportunities;
  // CJK characters that follow other text. The share before each is counted with the next opportunity, if any.
  absl::InlinedVector<std::uint32_t, 8> cjk_starts;
  tessel::TextRange text;  // The line without its trailing white space.
  double slack = 0;
  std::uint32_t total = 0;  // At least 1.

  double share() const { return slack / total; }
  // The opportunities that lie after this position.
  std::span<const Opportunity> opportunities_after(std::uint32_t position) const;
  // The shares that belong to the text before this position.
  std::uint32_t shares_before(std::uint32_t position) const;
  bool is_cjk_start(std::uint32_t position) const;
};

struct JustifiedText {
  std::string_view text;
  tessel::TextRange line;
  std::span<const tessel::TextRange> atomic_ranges{};  // Take no share inside or after them. In order.
  std::span<const std::uint32_t> boundaries{};         // Where the boxes of the line stand. In order.
};

// None when there is no slack, or nowhere to put it.
std::optional<JustifyPlan> line_justify_plan(const JustifiedText& justified, double slack);

}  // namespace vesk::layout
