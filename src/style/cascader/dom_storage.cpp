/*
 * Turns the source tree into the engine's document in one pass over the arena's nodes. For each
 * element `Builder` works out the language, form state, hints and `style` block, adds it to the
 * document under its parent's index, and records its node and language at the same position in
 * `elements_`. Languages and declaration blocks are looked up by their text, so repeated ones are
 * stored once. The maps used for that go away with the builder, while the blocks themselves move
 * out with the storage.
 */
#include "style/cascader/dom_storage.h"

#include <algorithm>
#include <string>
#include <string_view>

#include <absl/container/flat_hash_map.h>

#include "base/result.h"
#include "style/cascader/break_properties.h"
#include "style/cascader/presentational_hints.h"

namespace vesk::style {
namespace {

bool is_xhtml(const source::SourceElement& element, std::initializer_list<std::string_view> names) {
  return std::ranges::find(names, element.name.local) != names.end() &&
         element.name.namespace_uri == source::kXhtmlNamespace;
}

// A plain `id` wins over `xml:id`, even when it is empty.
std::string_view id_of(const source::SourceElement& element) {
  if (const auto id = element.attribute("id")) return *id;
  return element.attribute_ns(source::kXmlNamespace, "id").value_or("");
}

css::FormState form_state(const source::SourceElement& element) {
  if (!is_xhtml(element, {"input", "textarea", "select", "button"})) return css::FormState::NotAControl;
  // The mere presence of `disabled` counts, so `disabled="false"` disables too.
  return element.attribute("disabled") ? css::FormState::Disabled : css::FormState::Enabled;
}

}  // namespace

class DomStorage::Builder {
 public:
  Builder(const source::SourceArena& arena, const css::Url& url)
      : arena_(arena), url_(url), element_of_node_(arena.node_count(), css::kNoElement) {}

  StyleResult<DomStorage> build() && {
    storage_.node_count_ = arena_.node_count();
    storage_.document_.set_reads_as_html(arena_.reads_as_html());
    storage_.document_.reserve(static_cast<std::size_t>(std::ranges::count_if(
        arena_.nodes(), [](const source::SourceNode& node) { return node.element() != nullptr; })));
    // Parents have to come before their children, because `add_element` looks up the parent's
    // element index and its resolved language.
    for (const source::SourceNode& node : arena_.nodes()) {
      if (node.element()) VESK_CHECK(add_element(node));
    }
    return std::move(storage_);
  }

 private:
  StyleResult<void> add_element(const source::SourceNode& node) {
    const source::SourceElement& element = *node.element();
    const source::NodeId id = arena_.id_of(node);
    const css::ElementIndex parent = node.parent ? element_of_node_[node.parent->index] : css::kNoElement;
    const auto language = language_of(element, parent);
    VESK_TRY(hints, presentational_hints(arena_, id));

    const css::Element described{
        .local_name = element.name.local,
        .namespace_uri = element.name.namespace_uri,
        .id = id_of(element),
        .language = language ? storage_.language(*language).text() : "",
        .has_text = has_text(node),
        .is_link = is_xhtml(element, {"a", "area"}) && element.attribute("href"),
        .form_state = form_state(element),
        .presentational_hints = hint_block(hints),
        .style_attribute = style_block(element.attribute("style").value_or("")),
    };
    element_of_node_[id.index] = storage_.document_.add(parent, described, attributes_of(element));
    // Must stay in step with `add`: `language_of` uses the parent's element index to read this
    // list.
    storage_.elements_.push_back({id, language});
    return {};
  }

  // Looks at direct children alone: in `<p><b>x</b></p>` the `b` has text and the `p` has not.
  bool has_text(const source::SourceNode& node) const {
    for (auto child = node.first_child; child; child = arena_.node(*child).next_sibling) {
      if (arena_.node(*child).text()) return true;
    }
    return false;
  }

  // The span points into a buffer that the next call refills, so it has to be used before then.
  std::span<const css::Attribute> attributes_of(const source::SourceElement& element) {
    attributes_.clear();
    for (const auto& [name, value] : element.attributes) attributes_.push_back({name.local, name.namespace_uri, value});
    return attributes_;
  }

  // An empty attribute means "no language", and so stops the inheritance.
  std::optional<std::uint32_t> language_of(const source::SourceElement& element, css::ElementIndex parent) {
    // `xml:lang` wins over `lang`. An empty `xml:lang` still counts as found, so `lang` is not
    // consulted after it.
    auto tag = element.attribute_ns(source::kXmlNamespace, "lang");
    if (!tag) tag = element.attribute("lang");
    // The parent's entry already holds what it inherited, so one step up is enough.
    if (!tag) return parent == css::kNoElement ? std::nullopt : storage_.elements_[parent].language;
    if (tag->empty()) return std::nullopt;
    // The map's size before the insertion is the index that the new tag gets in `languages_`. With
    // `en`, `fr`, `en` the numbers are 0, 1, 0. Tags are compared exactly, so `EN` would get its
    // own.
    const auto [entry, is_new] = languages_.try_emplace(*tag, static_cast<std::uint32_t>(languages_.size()));
    if (is_new) storage_.languages_.emplace_back(*tag);
    return entry->second;
  }

  const css::DeclarationBlock* hint_block(const std::string& hints) {
    if (hints.empty()) return nullptr;
    // A new key starts with a null block, filled below. Nothing may be inserted into this map
    // before that, since growth would invalidate the reference.
    auto& block = hint_blocks_[hints];
    if (!block) {
      // Hints need the renaming as well: `cellspacing` yields a `border-spacing` declaration,
      // which is read back under its internal name.
      const auto rewritten = break_properties::rewrite(hints, break_properties::TextKind::DeclarationList);
      block = keep(parse_presentational_hints(rewritten ? *rewritten : hints, url_));
    }
    return block;
  }

  const css::DeclarationBlock* style_block(std::string_view text) {
    if (text.empty()) return nullptr;
    auto& block = style_blocks_[text];
    if (!block) {
      const auto rewritten = break_properties::rewrite(text, break_properties::TextKind::DeclarationList);
      block = keep(css::DeclarationBlock::parse(rewritten ? *rewritten : text, url_));
    }
    return block;
  }

  // Each block has its own heap allocation, so the pointers held by the maps and handed to the
  // document stay good when `blocks_` grows or the storage is moved.
  const css::DeclarationBlock* keep(css::DeclarationBlock block) {
    return storage_.blocks_.emplace_back(std::make_unique<const css::DeclarationBlock>(std::move(block))).get();
  }

  const source::SourceArena& arena_;
  const css::Url& url_;
  DomStorage storage_;
  // Indexed by node; nodes that are not elements keep `kNoElement`.
  std::vector<css::ElementIndex> element_of_node_;
  std::vector<css::Attribute> attributes_;
  absl::flat_hash_map<std::string_view, std::uint32_t> languages_;
  // Equal texts get one block, which is what lets their elements share a computed style.
  absl::flat_hash_map<std::string, const css::DeclarationBlock*> hint_blocks_;
  // The keys are views of attribute text in the arena. Hint texts are built per element and soon
  // gone, so the map above owns its keys.
  absl::flat_hash_map<std::string_view, const css::DeclarationBlock*> style_blocks_;
};

StyleResult<DomStorage> DomStorage::build(const source::SourceArena& arena, const css::Url& url) {
  return Builder(arena, url).build();
}

}  // namespace vesk::style
