/*
 * Resolves CSS font-family lists against the fonts that a document registers, and remembers each
 * result. FontBook owns the engine and its fonts: pin() and register_named() add to them, and
 * stack() turns a list into a cached FamilyStack that tells which face has a character. Since a
 * stack copies the registered family ids when it is built, register_named() throws the cached
 * stacks away.
 */
#include "layout/inline/font_book.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/invariant.h"
#include "base/overloaded.h"

namespace vesk::layout {
namespace {

template <typename T, typename Value>
void add_once(std::vector<T>& list, const Value& value) {
  if (std::find(list.begin(), list.end(), value) == list.end()) list.emplace_back(value);
}

text::GenericFamily engine_generic(style::GenericFontFamily family) {
  using enum style::GenericFontFamily;
  switch (family) {
    case Serif: return text::GenericFamily::Serif;
    case SansSerif: return text::GenericFamily::SansSerif;
    case Monospace: return text::GenericFamily::Monospace;
    case Cursive: return text::GenericFamily::Cursive;
    case Fantasy: return text::GenericFamily::Fantasy;
    case SystemUi: return text::GenericFamily::SystemUi;
  }
  invariant_stop("a generic family is one of the six");
}

tessel::FontFeatures single_feature(tessel::LayoutContext& engine, text::Tag tag, std::uint16_t value) {
  const text::FontFeature setting{tag, value};
  return engine.resolve_features({&setting, 1});
}

// CSS Fonts 4 §4.5: the first available font is one whose range holds the space.
const text::Face* first_available(const text::FaceGroup& faces) {
  const auto found =
      std::ranges::find_if(faces, [](const text::Face* face) { return ranges_hold(face->ranges(), U' '); });
  return found == faces.end() ? nullptr : *found;
}

}  // namespace

std::string host_family_key(const style::FontFamilies& families) {
  std::string key;
  std::string_view separator;
  for (const style::FontFamily& family : families) {
    key += separator;
    key += match(
        family, [](const style::NamedFontFamily& named) { return std::string_view(named.name); },
        [](style::GenericFontFamily generic) { return style::css_keyword(generic); });
    separator = ",";
  }
  return key;
}

// One pass over the list feeds three results: what the engine is given, the families searched for
// characters, and the primary face. The stack keeps a pointer to the engine's fonts, so the engine
// has to outlive it.
FamilyStack::FamilyStack(const style::FontFamilies& families, tessel::LayoutContext& engine,
                         std::span<const text::FamilyId> registered)
    : fonts_(&engine.fonts()), key_(host_family_key(families)) {
  std::vector<tessel::FontFamily> entries;
  for (const style::FontFamily& family : families) {
    std::optional<text::FamilyId> found;
    if (const auto* named = std::get_if<style::NamedFontFamily>(&family)) {
      entries.emplace_back(named->name);
      found = fonts_->family_by_name(named->name);
      if (found) candidates_.push_back(*found);
    } else {
      const text::GenericFamily generic = engine_generic(std::get<style::GenericFontFamily>(family));
      entries.emplace_back(generic);
      if (const auto members = fonts_->generic_family(generic); !members.empty()) found = members.front();
    }
    // Testing the face and not the family gives the next entry a turn when this family has no face
    // for the space.
    if (found && primary_face_ == nullptr) primary_face_ = first_available(fonts_->default_faces(*found));
  }
  // The registered families come last, so a family that the list names is searched before them.
  candidates_.insert(candidates_.end(), registered.begin(), registered.end());
  engine_stack_ = engine.resolve_font_family(entries);
}

const text::Face* FamilyStack::face_for(char32_t c, float weight) const {
  for (const text::FamilyId family : candidates_) {
    for (const text::Face* face : fonts_->matches(family, {.weight = weight})) {
      if (face->maps(c)) return face;
    }
  }
  return nullptr;
}

std::optional<double> FamilyStack::notdef_advance(float weight, float size) const {
  if (candidates_.empty()) return std::nullopt;
  const text::Face& face = fonts_->match(candidates_.front(), {.weight = weight});
  // Glyph 0 is the .notdef glyph. An advance of 500 units at 1000 units per em and a size of 16
  // gives 8 px.
  const std::optional<std::int32_t> units = face.advance(0);
  if (!units) return std::nullopt;
  return static_cast<float>(*units) * size / face.metrics().units_per_em;
}

bool FamilyStack::look_up_coverage(char32_t c, float weight) const {
  const auto [entry, is_new] = coverage_.try_emplace(c);
  // Misses are remembered as well, so a character that no face has is searched for once.
  if (is_new) entry->second = face_for(c, weight) != nullptr;
  // The bit set only shortens the way for a hit: a clear bit may mean unknown or uncovered, and
  // covers() then comes back here.
  if (c < covered_ascii_.size()) covered_ascii_[c] = entry->second;
  return entry->second;
}

// Reads `engine_`, which is declared before `features_` and so is built first.
FontBook::FontBook()
    : features_{.half_width = single_feature(engine_, text::tag("halt"), 1),
                .even_ruby_base = single_feature(engine_, text::tag("halt"), 0),
                .odd_ruby_base = single_feature(engine_, text::tag("vhal"), 0),
                .space_after_cjk = single_feature(engine_, text::tag("smcp"), 0)} {}

// Leaves cached stacks as they are, so it belongs before the first call of stack(). A file without
// a face ends it early, before the generic and fallback families are set.
std::expected<void, std::string> FontBook::pin(std::span<const SharedBytes> files) {
  text::FontCollection& fonts = engine_.fonts();
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::vector<text::FamilyId> families = fonts.register_fonts(files[i]);
    if (families.empty()) return std::unexpected(fmt::format("font blob {} registered no font face", i));
    for (const text::FamilyId family : families) {
      add_once(registered_, family);
      if (const std::string& name = fonts.family_name(family); !name.empty()) add_once(family_names_, name);
    }
  }
  for (const text::GenericFamily generic : text::kGenericFamilies) fonts.set_generic_family(generic, registered_);
  fonts.set_fallback_families(registered_);
  return {};
}

std::expected<text::FontAttributes, std::string> FontBook::register_named(std::string_view family,
                                                                          const SharedBytes& file,
                                                                          const text::DeclaredAttributes& declared) {
  const std::vector<text::FamilyId> families = engine_.fonts().register_fonts(file, family, declared);
  if (families.empty()) return std::unexpected(fmt::format("font blob for family {} registered no font face", family));
  add_once(registered_, families.front());
  add_once(family_names_, family);
  add_once(named_family_names_, family);
  // Cached stacks hold the old list of ids, and remembered misses that the new font may fill.
  // References from stack() dangle from here on.
  stacks_.clear();
  return engine_.fonts().newest_face(families.front()).attributes();
}

const FamilyStack& FontBook::stack(const style::FontFamilies& families) {
  // The stack is built only when the list is new. Node storage keeps its address when the map
  // grows, so earlier references stay good.
  return stacks_.try_emplace(families, families, engine_, registered_).first->second;
}

}  // namespace vesk::layout
