/*
 * Turns an ordered list of sheets into one ranked array of rules and finds those that match an
 * element. The constructor places the groups of every sheet in a layer tree before it reads the
 * layer ranks, since a rank is settled only once the last sheet has declared its layers; then it
 * collects, sorts and files the rules. A rule's rank is its index in the sorted array, and the
 * buckets hold those ranks. Matching visits only the buckets that the element's own id, classes,
 * type and attributes lead to, and the one for all other rules.
 */
#include "css/cascade/rule_index.h"

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "base/ascii.h"
#include "css/cascade/layer_tree.h"
#include "css/cascade/media_query.h"

namespace vesk::css {
namespace {

// For each group of a sheet, the layer that its rules are in; nothing for a group whose condition does not hold.
using GroupLayers = std::vector<std::optional<std::size_t>>;

GroupLayers place_groups(const CascadeSheet& input, const Device& device, LayerTree& tree) {
  GroupLayers layers;
  const auto place = [&](const Stylesheet::Group& group) -> std::optional<std::size_t> {
    using enum Stylesheet::Group::Kind;
    if (group.kind == Sheet) return LayerTree::root_of(input.origin);
    // A group's parent has a lower index, so its entry is already there. The sheet's own group has
    // no parent and has returned above.
    const std::optional<std::size_t> outer = layers[group.parent];
    // A closed outer group closes everything inside it, and the layers in there are not declared
    // in the tree.
    if (!outer || group.kind == Unsupported) return std::nullopt;
    if (group.kind == Media) return media_matches(group.text, device) ? outer : std::nullopt;
    return group.kind == NamedLayer ? tree.named(*outer, group.text) : tree.anonymous(*outer);
  };
  for (const Stylesheet::Group& group : input.sheet->groups()) layers.push_back(place(group));
  return layers;
}

struct PlacedSheet {
  const CascadeSheet* input = nullptr;
  GroupLayers layers;
  std::size_t last_position = 0;
};

// A sheet that appears many times declares its layers where it first does, and its rules count where it last does.
std::vector<PlacedSheet> place_sheets(std::span<const CascadeSheet> sheets, const Device& device, LayerTree& tree) {
  // For sheets A, B, A the layers of A are declared before those of B, but the last positions are
  // 2 and 1, so after the sort the rules of B come first.
  std::vector<PlacedSheet> placed;
  absl::flat_hash_map<std::pair<const Stylesheet*, Origin>, std::size_t> seen;
  for (std::size_t position = 0; position < sheets.size(); ++position) {
    const CascadeSheet& input = sheets[position];
    const auto [entry, is_new] = seen.try_emplace(std::pair(input.sheet.get(), input.origin), placed.size());
    if (is_new) placed.push_back({&input, place_groups(input, device, tree)});
    placed[entry->second].last_position = position;
  }
  std::ranges::sort(placed, {}, &PlacedSheet::last_position);
  return placed;
}

template <typename Part>
const Part* find_part(const CompoundSelector& compound) {
  for (const SimpleSelector& part : compound.parts) {
    if (const Part* found = std::get_if<Part>(&part)) return found;
  }
  return nullptr;
}

// Looks only at the subject, the last compound. Such a selector would take up a rank and a place
// in a bucket for nothing.
bool never_matches(const Selector& selector) {
  return std::ranges::any_of(selector.compounds.back().parts, [](const SimpleSelector& part) {
    const auto* state = std::get_if<StateSelector>(&part);
    return state && *state == StateSelector::Never;
  });
}

}  // namespace

RuleIndex::RuleIndex(std::span<const CascadeSheet> sheets, const Device& device) {
  LayerTree tree;
  const std::vector<PlacedSheet> placed = place_sheets(sheets, device, tree);
  const std::vector<std::uint32_t> layer_ranks = tree.ranks();
  for (const PlacedSheet& each : placed) {
    const auto& [sheet, origin] = sheets_.emplace_back(*each.input);
    for (const auto& [property, group] : sheet->property_rules()) {
      // A later rule for the same name replaces an earlier one, whatever layers the two are in.
      if (each.layers[group]) registry_[property.name] = &property;
    }
    for (const auto& [selectors, declarations, group] : sheet->style_rules()) {
      if (!each.layers[group]) continue;
      const CascadeLevel level{origin, layer_ranks[*each.layers[group]]};
      for (const Selector& selector : selectors) {
        if (!never_matches(selector)) rules_.push_back({&selector, &declarations, level});
      }
    }
  }
  // Stability settles ties by order: at equal level and specificity, the rule in the later sheet,
  // or later in the same sheet, gets the greater rank.
  std::ranges::stable_sort(rules_, {},
                           [](const Rule& each) { return std::tie(each.level, each.selector->specificity); });
  for (RuleRank rank = 0; rank < rules_.size(); ++rank) {
    bucket_for(rules_[rank].selector->compounds.back()).push_back(rank);
  }
}

// Files a selector in one bucket, by the first kind of part it has in the order tested: `div.note`
// goes under `note`, and `*` to the others.
RuleIndex::Bucket& RuleIndex::bucket_for(const CompoundSelector& subject) {
  if (const auto* part = find_part<IdSelector>(subject)) return by_id_[part->id];
  if (const auto* part = find_part<ClassSelector>(subject)) return by_class_[part->name];
  if (const auto* part = find_part<TypeSelector>(subject)) return by_type_[to_ascii_lower(part->local_name)];
  if (const auto* part = find_part<AttributeSelector>(subject)) return by_attribute_[part->local_name];
  return others_;
}

void RuleIndex::match(const Document& document, ElementIndex element, Matchers& matchers,
                      std::vector<RuleRank>& matched) const {
  matched.clear();
  const auto test = [&](const Bucket& bucket) {
    for (const RuleRank rank : bucket) {
      const Rule& candidate = rules_[rank];
      Matcher& matcher = candidate.level.origin == Origin::Author ? matchers.author : matchers.trusted;
      // Leaves this bucket only. The remaining ones are still entered, so rules of other origins
      // in them are tested.
      if (matcher.steps().is_exhausted()) return;  // the author's rules come last
      if (matcher.matches(*candidate.selector, element)) matched.push_back(rank);
    }
  };
  const auto test_under = [&](const auto& buckets, const auto& key) {
    if (const auto found = buckets.find(key); found != buckets.end()) test(found->second);
  };
  const Element& subject = document.element(element);
  if (!subject.id.empty()) test_under(by_id_, subject.id);
  for (const std::string_view name : document.classes(element)) test_under(by_class_, name);
  test_under(by_type_, to_ascii_lower(subject.local_name));
  for (const Attribute& attribute : document.attributes(element)) test_under(by_attribute_, attribute.local_name);
  test(others_);
  // Ranks rise within a bucket but not across buckets: 7 from the id and then 2 and 5 from a class
  // become 2, 5, 7.
  std::ranges::sort(matched);
}

}  // namespace vesk::css
