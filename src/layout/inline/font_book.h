// The fonts of a document, the paragraph engine that sets text in them, and what has been learnt about each
// font-family list.
#pragma once

#include <bitset>
#include <cstddef>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <absl/container/flat_hash_map.h>
#include <absl/container/node_hash_map.h>

#include "base/bytes.h"
#include "style/contract/font.h"
#include "tessel/layout_context.h"

namespace vesk::layout {

// The names of a list joined by commas, as in "Alpha,serif": how a host knows the list.
std::string host_family_key(const style::FontFamilies& families);

// One font-family list, resolved against the fonts of the document.
class FamilyStack {
 public:
  FamilyStack(const style::FontFamilies& families, tessel::LayoutContext& engine,
              std::span<const text::FamilyId> registered);

  std::string_view key() const { return key_; }
  tessel::FontStack engine_stack() const { return engine_stack_; }

  // The default face of the first entry, named or generic, that stands for a family. Null when none does.
  const text::Face* primary_face() const { return primary_face_; }

  // These questions are put to the list's named families and then to every registered family; a generic entry adds
  // nothing to that. The face is null when none of them has the character.
  const text::Face* face_for(char32_t c, float weight) const;
  bool covers(char32_t c, float weight) const {
    return (c < covered_ascii_.size() && covered_ascii_[c]) || look_up_coverage(c, weight);
  }
  // The room that a character takes when no face has it.
  std::optional<double> notdef_advance(float weight, float size) const;

 private:
  bool look_up_coverage(char32_t c, float weight) const;

  const text::FontCollection* fonts_;
  std::string key_;
  tessel::FontStack engine_stack_;
  const text::Face* primary_face_ = nullptr;
  std::vector<text::FamilyId> candidates_;
  mutable std::bitset<128> covered_ascii_;
  mutable absl::flat_hash_map<char32_t, bool> coverage_;
};

// The feature settings that layout gives to text.
struct FeatureSettings {
  tessel::FontFeatures half_width;
  // These switch off what is off anyway. They differ, so the text that has one is shaped apart from its neighbours.
  tessel::FontFeatures even_ruby_base;
  tessel::FontFeatures odd_ruby_base;
  tessel::FontFeatures space_after_cjk;
};

class FontBook {
 public:
  FontBook();
  FontBook(const FontBook&) = delete;
  FontBook& operator=(const FontBook&) = delete;

  // Makes these faces, in this order, what every generic family and every script falls back to.
  std::expected<void, std::string> pin(std::span<const SharedBytes> files);
  // Gives the attributes that the file's last face is matched by: those declared of it, and its own for the rest.
  std::expected<text::FontAttributes, std::string> register_named(std::string_view family, const SharedBytes& file,
                                                                  const text::DeclaredAttributes& declared = {});

  std::span<const std::string> family_names() const { return family_names_; }
  std::span<const std::string> named_family_names() const { return named_family_names_; }

  // Valid until the next font is registered.
  const FamilyStack& stack(const style::FontFamilies& families);

  tessel::LayoutContext& engine() { return engine_; }
  const FeatureSettings& features() const { return features_; }

 private:
  struct FamiliesHash {
    std::size_t operator()(const style::FontFamilies& families) const { return families.hash(); }
  };

  tessel::LayoutContext engine_;
  FeatureSettings features_;
  std::vector<text::FamilyId> registered_;
  std::vector<std::string> family_names_;
  std::vector<std::string> named_family_names_;
  absl::node_hash_map<style::FontFamilies, FamilyStack, FamiliesHash> stacks_;
};

}  // namespace vesk::layout
