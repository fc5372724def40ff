/*
 * Tests a selector against an element from its last compound leftwards, and the relative selectors
 * of :has() from their first compound onwards. Both directions meet in matches_compound(), whose
 * logical and :nth-*() parts lead back into the same functions for nested selectors. All work
 * draws on steps_, and when that runs out the searches are cut short and matches() reports no
 * match. Answers and sibling ranks are remembered by the address of a selector part and an
 * element, so selectors must stay in place, and the document unchanged, while the matcher is in
 * use.
 */
#include "css/selectors/matcher.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "base/ascii.h"
#include "base/overloaded.h"

namespace vesk::css {
namespace {

// Charged for each remembered answer, so the step budget bounds the memory taken as well as the
// time.
constexpr std::uint64_t kStepsPerRememberedAnswer = 64;
// An attribute value of 400 bytes costs 100 steps; one under 4 bytes adds nothing to the charge
// for the attribute itself.
constexpr std::uint64_t kBytesPerStep = 4;

bool includes_word(std::string_view list, std::string_view word) {
  for (auto start = list.begin(); start != list.end();) {
    const auto end = std::find_if(start, list.end(), is_ascii_whitespace<char>);
    // Two spaces in a row give an empty run, which is passed over. An empty `word` is therefore
    // never found.
    if (start != end && std::string_view(start, end) == word) return true;
    start = end == list.end() ? end : end + 1;
  }
  return false;
}

// `length` must not exceed the size of `text`, which the callers ensure by testing the prefix
// first. For "en", "en-US" passes because text[2] is a dash, and "eng" fails.
bool is_whole_or_before_dash(std::string_view text, std::size_t length) {
  return text.size() == length || text[length] == '-';
}

bool satisfies(std::string_view value, const AttributeSelector& selector) {
  using enum AttributeSelector::Operator;
  const std::string_view wanted = selector.value;
  switch (selector.op) {
    case Exists: return true;
    case Equals: return value == wanted;
    case Includes: return includes_word(value, wanted);
    case DashMatch: return value.starts_with(wanted) && is_whole_or_before_dash(value, wanted.size());
    // Any string starts with, ends with and contains the empty string, so without this test an
    // empty operand would match wherever the attribute exists.
    case Prefix: return !wanted.empty() && value.starts_with(wanted);
    case Suffix: return !wanted.empty() && value.ends_with(wanted);
    case Substring: return !wanted.empty() && value.contains(wanted);
  }
  return false;
}

bool matches_language(const LanguageSelector& selector, std::string_view language) {
  // An element without a language matches no range, not even "*".
  return !language.empty() && std::ranges::any_of(selector.ranges, [&](const std::string& range) {
    return range == "*" ||
           (starts_with_ignoring_ascii_case(language, range) && is_whole_or_before_dash(language, range.size()));
  });
}

}  // namespace

// `compute` may ask other questions, so nothing in `answers` is held on to while it runs.
template <typename Answer, typename Compute>
Answer Matcher::remember(absl::flat_hash_map<Question, Answer>& answers, Question question, Compute compute) {
  if (const auto known = answers.find(question); known != answers.end()) return known->second;
  steps_.spend(kStepsPerRememberedAnswer);
  const Answer answer = compute();
  answers.emplace(question, answer);
  return answer;
}

bool Matcher::matches(const Selector& selector, ElementIndex element) {
  // The budget must be looked at after the search, since it may run out during the search, which
  // then ends with a match that means nothing.
  return match_leftwards(selector.compounds, element) == Outcome::Matched && !steps_.is_exhausted();
}

// Once a search has run out of ancestors, starting again from higher up would only find fewer of them.
Matcher::Outcome Matcher::match_leftwards(Compounds compounds, ElementIndex element) {
  if (!matches_compound(compounds.back(), element)) return Outcome::Failed;
  // The combinator of a compound says how it is joined to the one on its left, so the last
  // compound decides where the search goes for the rest.
  const Compounds left = compounds.first(compounds.size() - 1);
  if (left.empty()) return Outcome::Matched;

  const Document::Links& links = document_.links(element);
  switch (compounds.back().combinator) {
    case Combinator::Descendant:
      for (ElementIndex above = links.parent; above != kNoElement; above = document_.links(above).parent) {
        // For "x y z", suppose a "y" above the element has no "x" above it. A "y" further up has
        // fewer ancestors still, so the search stops instead of trying each one, and the work does
        // not multiply with the number of compounds.
        if (const Outcome outcome = match_leftwards(left, above); outcome != Outcome::Failed) return outcome;
      }
      return Outcome::FailedForEveryAncestor;
    case Combinator::Child:
      return links.parent == kNoElement ? Outcome::FailedForEveryAncestor : match_leftwards(left, links.parent);
    case Combinator::NextSibling:
      // Plain failure, unlike a missing parent: an ancestor higher up may well have a previous
      // sibling.
      return links.previous_sibling == kNoElement ? Outcome::Failed : match_leftwards(left, links.previous_sibling);
    case Combinator::SubsequentSibling: return follows_match(left, element) ? Outcome::Matched : Outcome::Failed;
  }
  return Outcome::Failed;
}

// Whether an earlier sibling matches: the first child that does answers this for all of them.
bool Matcher::follows_match(Compounds compounds, ElementIndex element) {
  const ElementIndex parent = document_.links(element).parent;
  if (parent == kNoElement) return false;
  // Indices follow document order, so comparing them is enough. If the first matching child is 7,
  // then sibling 9 follows a match, and 4 and 7 do not. If none matches, the answer is kNoElement,
  // the largest index, and the comparison is false. The address of the last compound stands for
  // the whole sequence that ends with it.
  return element > remember(outermost_matching_child_, {&compounds.back(), parent}, [&] {
           ElementIndex child = document_.links(parent).first_child;
           while (child != kNoElement && match_leftwards(compounds, child) != Outcome::Matched) {
             child = document_.links(child).next_sibling;
           }
           return child;
         });
}

// Whether the relative selector `compounds` finds an element when it sets out from `anchor`.
bool Matcher::has_relative(Compounds compounds, ElementIndex anchor) {
  // Here the combinator of the first compound is the one that joins it to the anchor: in ":has(> a
  // b)" the child step leads to "a", and the descendant step sets out from there.
  const Document::Links& links = document_.links(anchor);
  switch (compounds.front().combinator) {
    case Combinator::Descendant:
      return remember(answers_, {&compounds.front(), anchor}, [&] {
        // Descendants are numbered without gaps right after their ancestor, so a plain count
        // visits the whole subtree.
        for (ElementIndex below = anchor + 1; below < document_.subtree_end(anchor); ++below) {
          if (starts_relative(compounds, below)) return true;
        }
        return false;
      });
    case Combinator::Child:
      return remember(answers_, {&compounds.front(), anchor}, [&] {
        for (ElementIndex child = links.first_child; child != kNoElement; child = document_.links(child).next_sibling) {
          if (starts_relative(compounds, child)) return true;
        }
        return false;
      });
    case Combinator::NextSibling:
      // Not remembered, as there is a single element to look at.
      return links.next_sibling != kNoElement && starts_relative(compounds, links.next_sibling);
    case Combinator::SubsequentSibling: return precedes_match(compounds, anchor);
  }
  return false;
}

// Once the first compound fits, this element becomes the anchor for the rest. The recursion ends
// when one compound is left.
bool Matcher::starts_relative(Compounds compounds, ElementIndex element) {
  return matches_compound(compounds.front(), element) &&
         (compounds.size() == 1 || has_relative(compounds.subspan(1), element));
}

// Whether a later sibling starts the relative selector: the last child that does answers this for all of them.
bool Matcher::precedes_match(Compounds compounds, ElementIndex anchor) {
  const ElementIndex parent = document_.links(anchor).parent;
  if (parent == kNoElement) return false;
  // This shares its map with follows_match(), which stores the first matching child rather than
  // the last. The two do not mix, since the arguments of :has() are walked by has_relative() and
  // other arguments by match_leftwards().
  const ElementIndex last = remember(outermost_matching_child_, {&compounds.front(), parent}, [&] {
    ElementIndex child = document_.links(parent).last_child;
    while (child != kNoElement && !starts_relative(compounds, child)) child = document_.links(child).previous_sibling;
    return child;
  });
  // The test for kNoElement is needed here: as the largest index it would otherwise pass for a
  // later sibling.
  return last != kNoElement && last > anchor;
}

// An argument with combinators looks at many elements, and arguments nest: without memory that would multiply up.
bool Matcher::matches_any(const SelectorList& list, ElementIndex element) {
  return std::ranges::any_of(list, [&](const Selector& selector) {
    // A lone compound concerns this element alone, so it is tested directly and takes no room in
    // the memory. An empty list matches nothing.
    if (selector.compounds.size() == 1) return matches_compound(selector.compounds.front(), element);
    return remember(answers_, {&selector, element},
                    [&] { return match_leftwards(selector.compounds, element) == Outcome::Matched; });
  });
}

bool Matcher::matches_compound(const CompoundSelector& compound, ElementIndex element) {
  // Every search under way is for some element that matches, so saying that this one does ends them all.
  if (!steps_.spend(compound.parts.size() + 1)) return true;
  const Element& subject = document_.element(element);
  const Overloaded test{
      [&](const TypeSelector& type) {
        // The exact comparison comes first and settles most names; case is ignored just for
        // elements in HTML's namespace of a document read as HTML.
        return subject.local_name == type.local_name ||
               (document_.names_ignore_case(element) &&
                equals_ignoring_ascii_case(subject.local_name, type.local_name));
      },
      [&](const NamespaceSelector& space) { return subject.namespace_uri == *space.uri; },
      [&](const IdSelector& id) { return subject.id == id.id; },
      [&](const ClassSelector& selector) {
        // Relies on Document keeping the classes of an element sorted.
        return std::ranges::binary_search(document_.classes(element), std::string_view(selector.name));
      },
      [&](const AttributeSelector& attribute) { return matches_attribute(attribute, element); },
      [&](StateSelector state) { return matches_state(state, element); },
      [&](const LanguageSelector& language) {
        return steps_.spend(language.ranges.size()) && matches_language(language, subject.language);
      },
      [&](const NthSelector& nth) { return matches_nth(nth, element); },
      [&](const LogicalSelector& logical) { return matches_logical(logical, element); },
  };
  // All parts must hold. A compound without parts matches any element, and the extra step charged
  // above pays for it.
  for (const SimpleSelector& part : compound.parts) {
    if (!std::visit(test, part)) return false;
  }
  return true;
}

bool Matcher::matches_attribute(const AttributeSelector& selector, ElementIndex element) {
  const std::span<const Attribute> attributes = document_.attributes(element);
  steps_.spend(attributes.size());
  return std::ranges::any_of(attributes, [&](const Attribute& attribute) {
    if (attribute.local_name != selector.local_name) return false;
    // Without a URI the selector takes the attribute in whatever namespace it is, so several
    // attributes of one element may be tried.
    if (selector.uri && attribute.namespace_uri != *selector.uri) return false;
    steps_.spend(attribute.value.size() / kBytesPerStep);
    // Only the attribute's value is lowered, so the selector's value must already be in lower case
    // when it ignores case.
    return selector.ignores_case ? satisfies(to_ascii_lower(attribute.value), selector)
                                 : satisfies(attribute.value, selector);
  });
}

bool Matcher::matches_state(StateSelector state, ElementIndex element) {
  const Element& subject = document_.element(element);
  const Document::Links& links = document_.links(element);
  switch (state) {
    case StateSelector::Root: return links.parent == kNoElement;
    // Child elements and text of at least one byte count, so a single space is enough to make an
    // element not empty.
    case StateSelector::Empty: return !subject.has_text && links.first_child == kNoElement;
    case StateSelector::Link: return subject.is_link;
    case StateSelector::Enabled: return subject.form_state == FormState::Enabled;
    case StateSelector::Disabled: return subject.form_state == FormState::Disabled;
    // The root has no siblings and so counts as an only child.
    case StateSelector::OnlyChild: return links.previous_sibling == kNoElement && links.next_sibling == kNoElement;
    case StateSelector::OnlyOfType: {
      const Rank rank = rank_among_type(element);
      return rank.from_start == 1 && rank.from_end == 1;
    }
    case StateSelector::Never: return false;
  }
  return false;
}

bool Matcher::matches_logical(const LogicalSelector& selector, ElementIndex element) {
  if (selector.kind != LogicalSelector::Kind::Has) {
    // The comparison flips the answer for :not() and keeps it for the other kinds. :not() of an
    // empty list therefore matches.
    return matches_any(selector.arguments, element) != (selector.kind == LogicalSelector::Kind::Not);
  }
  return std::ranges::any_of(selector.arguments, [&](const Selector& relative) {
    // When the budget is spent this answers true, as matches_compound() does, to end the search.
    return !steps_.spend(1) || has_relative(relative.compounds, element);
  });
}

bool Matcher::matches_nth(const NthSelector& selector, ElementIndex element) {
  const Rank rank = selector.among == NthSelector::Among::Children   ? rank_among_children(element)
                    : selector.among == NthSelector::Among::SameType ? rank_among_type(element)
                                                                     : rank_among_matching(selector.filter, element);
  // Rank 0 means that the element itself does not match the filter. Real ranks start at 1.
  if (rank.from_start == 0) return false;
  // Taken in 64 bits, as subtracting a large negative offset would overflow 32.
  const std::int64_t distance = std::int64_t{selector.from_end ? rank.from_end : rank.from_start} - selector.offset;
  if (selector.step == 0) return distance == 0;
  // The distance must be a whole, non-negative number of steps. For 2n+1 and rank 3 it is 2, which
  // is one step. For -n+3, rank 2 gives -1 / -1 = 1 and matches, while rank 5 gives 2 / -1 = -2
  // and does not.
  return distance % selector.step == 0 && distance / selector.step >= 0;
}

std::vector<ElementIndex> Matcher::siblings_and_self(ElementIndex element) const {
  const ElementIndex parent = document_.links(element).parent;
  std::vector<ElementIndex> siblings;
  // Without a parent the walk starts at the element itself.
  for (ElementIndex each = parent == kNoElement ? element : document_.links(parent).first_child; each != kNoElement;
       each = document_.links(each).next_sibling) {
    siblings.push_back(each);
  }
  return siblings;
}

Matcher::Rank Matcher::rank_among_children(ElementIndex element) {
  child_ranks_.resize(document_.size());
  // Rank 0 marks an entry not yet worked out. One pass fills in all the siblings, so asking for
  // each child of a long list does not walk the list again each time.
  if (child_ranks_[element].from_start == 0) {
    const std::vector<ElementIndex> siblings = siblings_and_self(element);
    const auto count = static_cast<std::uint32_t>(siblings.size());
    for (std::uint32_t i = 0; i < count; ++i) child_ranks_[siblings[i]] = {i + 1, count - i};
  }
  return child_ranks_[element];
}

Matcher::Rank Matcher::rank_among_type(ElementIndex element) {
  type_ranks_.resize(document_.size());
  if (type_ranks_[element].from_start == 0) {
    absl::flat_hash_map<std::pair<std::string_view, std::string_view>, std::uint32_t> counts;
    const auto count_of = [&](ElementIndex each) -> std::uint32_t& {
      return counts[{document_.element(each).local_name, document_.element(each).namespace_uri}];
    };
    const std::vector<ElementIndex> siblings = siblings_and_self(element);
    // The first pass counts up and the second counts the same totals down. For p, div, p the ranks
    // from the start are 1, 1, 2 and those from the end 2, 1, 1.
    for (const ElementIndex each : siblings) type_ranks_[each].from_start = ++count_of(each);
    for (const ElementIndex each : siblings) type_ranks_[each].from_end = count_of(each)--;
  }
  return type_ranks_[element];
}

Matcher::Rank Matcher::rank_among_matching(const SelectorList& filter, ElementIndex element) {
  if (!filtered_ranks_.contains(Question{&filter, element})) {
    std::vector<ElementIndex> matching;
    for (const ElementIndex each : siblings_and_self(element)) {
      steps_.spend(kStepsPerRememberedAnswer);
      // Stored before the filter is tried, so that siblings which do not match keep rank 0 and are
      // still known. No reference into the map is held across matches_any(), which may add entries
      // to it for a nested filter and move the others.
      filtered_ranks_[{&filter, each}] = {};
      if (matches_any(filter, each)) matching.push_back(each);
    }
    const auto count = static_cast<std::uint32_t>(matching.size());
    // If the first and third of three siblings match, they get ranks {1, 2} and {2, 1}, and the
    // second keeps {0, 0}.
    for (std::uint32_t i = 0; i < count; ++i) filtered_ranks_[{&filter, matching[i]}] = {i + 1, count - i};
  }
  return filtered_ranks_[{&filter, element}];
}

}  // namespace vesk::css
