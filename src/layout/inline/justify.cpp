/*
 * Finds where a line can be widened and how many shares of the slack go to each place. The
 * characters and boxes of the line are fed in byte order to a finder, which remembers only the
 * kind of the last one and a share still owed. The plan's lookups are binary searches, so they
 * rely on that order.
 */
#include "layout/inline/justify.h"

#include <algorithm>
#include <utility>

#include "base/utf8.h"
#include "base/white_space.h"
#include "layout/inline/character_sets.h"

namespace vesk::layout {
namespace {

// Is fed the characters and boxes of a line in order.
class OpportunityFinder {
 public:
  OpportunityFinder(JustifyPlan& plan, std::span<const tessel::TextRange> atomic_ranges)
      : plan_(plan), atomic_ranges_(atomic_ranges) {}

  // A box never stretches by itself: it takes a share only from a space or CJK character before
  // it, and none at the start of the line.
  void add_box(std::uint32_t position) {
    if (previous_ == Previous::Nothing) return;
    insert(position, previous_ == Previous::Stretches ? 1 : 0);
    previous_ = Previous::Rigid;
  }

  void add_character(char32_t c, tessel::TextRange bytes) {
    if (is_zero_width_control(c)) return;
    while (!atomic_ranges_.empty() && atomic_ranges_.front().end <= bytes.start)
      atomic_ranges_ = atomic_ranges_.subspan(1);
    const tessel::TextRange atomic = atomic_ranges_.empty() ? tessel::TextRange() : atomic_ranges_.front();

    // A mark stays with its base, whose kind goes on deciding the gap that follows.
    if (!is_attached_mark(c)) {
      const bool is_cjk = is_justified_as_cjk(c);
      if (previous_ != Previous::Nothing) separate(bytes.start, is_cjk, atomic);
      previous_ = c == ' ' || is_cjk ? Previous::Stretches : Previous::Rigid;
    }
    // Even a space or CJK character is rigid at the end of an atomic range, so it brings no share
    // to the gap after it.
    if (bytes.end == atomic.end) previous_ = Previous::Rigid;
  }

  // A CJK start with no opportunity after it still has its share counted in the total.
  void finish() { plan_.total += owed_; }

 private:
  enum class Previous : std::uint8_t { Nothing, Rigid, Stretches };

  void separate(std::uint32_t position, bool is_cjk, tessel::TextRange atomic) {
    if (atomic.start < position && position < atomic.end) {
      owed_ = 0;
    } else if (previous_ == Previous::Stretches) {
      insert(position, 1);
    } else {
      insert(position, 0);
      if (is_cjk && !atomic.contains(position)) {
        plan_.cjk_starts.push_back(position);
        owed_ = 1;
      }
    }
  }

  // In "a字b" the CJK character starts at byte 1 and owes one share. At byte 4 its own stretch adds
  // another, giving an opportunity of count 2. With a slack of 6 a share is 3, so 字 moves by 3 and
  // b by 6.
  void insert(std::uint32_t position, std::uint32_t shares) {
    const std::uint32_t count = shares + std::exchange(owed_, 0);
    if (count == 0) return;
    plan_.total += count;
    plan_.opportunities.push_back({position, count, plan_.total});
  }

  JustifyPlan& plan_;
  std::span<const tessel::TextRange> atomic_ranges_;
  Previous previous_ = Previous::Nothing;
  std::uint32_t owed_ = 0;  // The share before a CJK start, until the next opportunity counts it.
};

}  // namespace

std::span<const JustifyPlan::Opportunity> JustifyPlan::opportunities_after(std::uint32_t position) const {
  return {std::partition_point(opportunities.begin(), opportunities.end(),
                               [&](const Opportunity& opportunity) { return opportunity.position <= position; }),
          opportunities.end()};
}

std::uint32_t JustifyPlan::shares_before(std::uint32_t position) const {
  // The total may include a last owed share that no opportunity holds.
  if (position >= text.end) return total;
  const std::size_t passed = opportunities.size() - opportunities_after(position).size();
  return passed == 0 ? 0 : opportunities[passed - 1].running_total;
}

bool JustifyPlan::is_cjk_start(std::uint32_t position) const {
  return std::binary_search(cjk_starts.begin(), cjk_starts.end(), position);
}

std::optional<JustifyPlan> line_justify_plan(const JustifiedText& justified, double slack) {
  const auto& [text, line, atomic_ranges, boundaries] = justified;
  // Written so that a NaN slack is turned away too.
  if (!(slack > 0) || line.empty()) return std::nullopt;

  // White space that a box follows is not trailing.
  auto end = line.start + static_cast<std::uint32_t>(trim_end(line.of(text)).size());
  if (!boundaries.empty()) end = std::max(end, boundaries.back());

  JustifyPlan plan;
  plan.text = {line.start, end};
  plan.slack = slack;
  OpportunityFinder finder(plan, atomic_ranges);
  auto box = boundaries.begin();
  for (std::uint32_t position = line.start; position < end;) {
    for (; box != boundaries.end() && *box <= position; ++box) finder.add_box(position);
    const Utf8Char c = char_at(text, position);
    const tessel::TextRange bytes{position, static_cast<std::uint32_t>(c.end())};
    finder.add_character(c.value, bytes);
    position = bytes.end;
  }
  // One call is enough for several boxes here, as a second at the same place would find nothing
  // left to count.
  if (box != boundaries.end()) finder.add_box(end);
  finder.finish();
  // Keeps `share()` from dividing by zero.
  if (plan.total == 0) return std::nullopt;
  return plan;
}

}  // namespace vesk::layout
