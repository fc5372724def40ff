// Matches selectors against the elements of one document. It remembers whatever would otherwise be asked again and
// again, so that no selector takes exponential time and no run of siblings quadratic time.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include <absl/container/flat_hash_map.h>

#include "css/budget.h"
#include "css/selectors/document.h"
#include "css/selectors/selector.h"

namespace vesk::css {

// The document and every selector that is asked about must outlive the matcher.
class Matcher {
 public:
  // Each test of a simple selector costs a step of the budget, and what has to be read or remembered costs more.
  explicit Matcher(const Document& document, Budget steps = {}) : document_(document), steps_(steps) {}

  // False for everything once the budget is exhausted.
  bool matches(const Selector& selector, ElementIndex element);

  Budget& steps() { return steps_; }

 private:
  using Compounds = std::span<const CompoundSelector>;
  using Question = std::pair<const void*, ElementIndex>;

  enum class Outcome : std::uint8_t { Matched, Failed, FailedForEveryAncestor };

  // Counted from 1 among the siblings that count; 0 for an element that does not count itself.
  struct Rank {
    std::uint32_t from_start = 0;
    std::uint32_t from_end = 0;
  };

  Outcome match_leftwards(Compounds compounds, ElementIndex element);
  bool follows_match(Compounds compounds, ElementIndex element);
  bool has_relative(Compounds compounds, ElementIndex anchor);
  bool starts_relative(Compounds compounds, ElementIndex element);
  bool precedes_match(Compounds compounds, ElementIndex anchor);

  bool matches_any(const SelectorList& list, ElementIndex element);
  bool matches_compound(const CompoundSelector& compound, ElementIndex element);
  bool matches_attribute(const AttributeSelector& selector, ElementIndex element);
  bool matches_state(StateSelector state, ElementIndex element);
  bool matches_logical(const LogicalSelector& selector, ElementIndex element);
  bool matches_nth(const NthSelector& selector, ElementIndex element);

  Rank rank_among_children(ElementIndex element);
  Rank rank_among_type(ElementIndex element);
  Rank rank_among_matching(const SelectorList& filter, ElementIndex element);
  std::vector<ElementIndex> siblings_and_self(ElementIndex element) const;

  template <typename Answer, typename Compute>
  Answer remember(absl::flat_hash_map<Question, Answer>& answers, Question question, Compute compute);

  const Document& document_;
  Budget steps_;
  absl::flat_hash_map<Question, bool> answers_;
  absl::flat_hash_map<Question, ElementIndex> outermost_matching_child_;
  std::vector<Rank> child_ranks_;
  std::vector<Rank> type_ranks_;
  absl::flat_hash_map<Question, Rank> filtered_ranks_;
};

}  // namespace vesk::css
