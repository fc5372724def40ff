#include "css/cascade/cascade.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include <absl/container/flat_hash_map.h>
#include <absl/container/flat_hash_set.h>

#include "base/invariant.h"
#include "css/cascade/adjustments.h"
#include "css/cascade/property.h"
#include "css/cascade/rule_index.h"
#include "css/cascade/style_builder.h"
#include "css/selectors/matcher.h"

namespace vesk::css {

struct DocumentStyles::Storage {
  struct SharedStyle {
    ComputedStyle style;
    const ComputedStyle* box = nullptr;  // this style, or for `display: contents` that of the box its children lie in
  };

  std::shared_ptr<const RuleIndex> rules;  // custom properties refer to its registry
  std::deque<CustomProperties> custom_properties;
  std::deque<SharedStyle> styles;
  std::vector<const SharedStyle*> by_element;
};

namespace {

using SharedStyle = DocumentStyles::Storage::SharedStyle;

// Ordinary documents stay far below both. Without steps, an element gets none of the author's rules.
Budget step_budget(const Document& document) { return Budget(1'000'000 + std::uint64_t{1'000} * document.size()); }

// In bytes of var() expansions and of long relative values. Without them, such a value is `unset`.
Budget text_budget(const Document& document) { return Budget((4 << 20) + std::uint64_t{64} * document.size()); }

// The steps that it takes to cascade a block.
std::uint64_t cost_of(const DeclarationBlock& block) {
  constexpr std::uint64_t kStepsPerDeclaration = 8;
  std::uint64_t steps = 0;
  for (const Declaration& each : block.declarations()) {
    steps += kStepsPerDeclaration + (each.property ? each.property->targets.size() : 0);
  }
  return steps;
}

// All that an element's style depends on.
struct StyleKey {
  const SharedStyle* parent = nullptr;
  const DeclarationBlock* presentational_hints = nullptr;
  const DeclarationBlock* style_attribute = nullptr;
  std::vector<RuleRank> rules;

  bool operator==(const StyleKey&) const = default;

  template <typename Hash>
  friend Hash AbslHashValue(Hash hash, const StyleKey& key) {
    return Hash::combine(std::move(hash), key.parent, key.presentational_hints, key.style_attribute, key.rules);
  }
};

// One pass over a document, parents before their children.
class Traversal {
 public:
  Traversal(const Document& document, const Device& device, const ComputedStyle& initial,
            DocumentStyles::Storage& storage)
      : document_(document),
        device_(device),
        initial_(initial),
        storage_(storage),
        matchers_{Matcher(document), Matcher(document, step_budget(document))},
        text_budget_(text_budget(document)) {
    initial_.custom_properties = &storage_.custom_properties.emplace_back(storage_.rules->registry());
  }

  void run() {
    storage_.by_element.resize(document_.size());
    for (ElementIndex element = 0; element < document_.size();) {
      const SharedStyle& shared = style_for(element);
      storage_.by_element[element] = &shared;
      element = shared.style.display.inside == DisplayInside::None ? document_.subtree_end(element) : element + 1;
    }
  }

 private:
  const SharedStyle& style_for(ElementIndex element) {
    const ElementIndex parent = document_.links(element).parent;
    key_.parent = parent == kNoElement ? nullptr : storage_.by_element[parent];
    key_.presentational_hints = document_.element(element).presentational_hints;
    key_.style_attribute = document_.element(element).style_attribute;
    storage_.rules->match(document_, element, matchers_, key_.rules);

    const auto [entry, is_new] = shared_.try_emplace(key_);
    if (is_new) entry->second = &compute(key_);
    return *entry->second;
  }

  // The strongest first. A rule that matched through several selectors counts with the most specific.
  std::vector<AppliedBlock> applied_blocks(const StyleKey& key) const {
    std::vector<AppliedBlock> blocks;
    absl::flat_hash_set<std::pair<const DeclarationBlock*, Origin>> seen;
    if (key.style_attribute) blocks.push_back({key.style_attribute, kStyleAttributeLevel});
    for (auto rank = key.rules.rbegin(); rank != key.rules.rend(); ++rank) {
      const RuleIndex::Rule& rule = storage_.rules->rule(*rank);
      if (seen.emplace(rule.declarations, rule.level.origin).second) blocks.push_back({rule.declarations, rule.level});
    }
    if (key.presentational_hints) {
      const auto weaker =
          std::ranges::find_if(blocks, [](const AppliedBlock& each) { return each.level < kPresentationalHintLevel; });
      blocks.insert(weaker, {key.presentational_hints, kPresentationalHintLevel});
    }
    return blocks;
  }

  const SharedStyle& compute(const StyleKey& key) {
    const ComputedStyle& parent = key.parent ? key.parent->style : initial_;
    const ComputedStyle* box_parent = key.parent ? key.parent->box : nullptr;
    const ComputedStyle* root = key.parent ? &storage_.styles.front().style : nullptr;
    CustomProperties custom = parent.custom_properties->for_child();
    const std::vector<AppliedBlock> blocks = applied_blocks(key);
    for (const AppliedBlock& each : blocks) matchers_.author.steps().spend(cost_of(*each.block));

    SharedStyle& shared = storage_.styles.emplace_back();
    shared.style = build_style({blocks, device_, initial_, parent, root}, custom, text_budget_);
    adjust_style(shared.style, box_parent);
    shared.box = shared.style.display.inside == DisplayInside::Contents ? box_parent : &shared.style;
    // What the parent declares is not all inherited, so its custom properties are shared only if it declares none.
    const bool needs_own = custom.declares_any() || parent.custom_properties->declares_any();
    shared.style.custom_properties =
        needs_own ? &storage_.custom_properties.emplace_back(std::move(custom)) : parent.custom_properties;
    return shared;
  }

  const Document& document_;
  const Device& device_;
  ComputedStyle initial_;
  DocumentStyles::Storage& storage_;
  Matchers matchers_;
  Budget text_budget_;
  StyleKey key_;  // kept from element to element for the sake of its buffer
  absl::flat_hash_map<StyleKey, const SharedStyle*> shared_;
};

}  // namespace

DocumentStyles::DocumentStyles(std::shared_ptr<const Storage> storage) : storage_(std::move(storage)) {}

const ComputedStyle* DocumentStyles::style(ElementIndex element) const {
  const SharedStyle* shared = checked_at(storage_->by_element, element, "element is inside its styled document");
  return shared ? &shared->style : nullptr;
}

Cascade::Cascade(std::span<const CascadeSheet> sheets, const Device& device)
    : rules_(std::make_shared<const RuleIndex>(sheets, device)), device_(device), initial_(initial_style(device)) {}

DocumentStyles Cascade::compute(const Document& document) const {
  auto storage = std::make_shared<DocumentStyles::Storage>();
  storage->rules = rules_;
  Traversal(document, device_, initial_, *storage).run();
  return DocumentStyles(std::move(storage));
}

}  // namespace vesk::css
