/*
 * Turns a style's font families into the text of a CSS font-family list. Without a policy each
 * family is only serialized. With one, `available_families` walks the families in order, looks the
 * named ones up by their folded names, and weaves in the pinned aliases and a closing generic.
 */
#include "render/family_stack.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "base/ascii.h"
#include "base/case_mapping.h"
#include "base/overloaded.h"

namespace vesk::render {
namespace {

using style::GenericFontFamily;

bool is_generic_keyword(std::string_view name) {
  using enum GenericFontFamily;
  // Each generic that a style can hold must stand here: `available_families` takes whatever fails
  // this test for a named family and dereferences its pointer.
  static constexpr GenericFontFamily kGenerics[] = {Serif, SansSerif, Monospace, Cursive, Fantasy, SystemUi};
  return std::ranges::any_of(kGenerics, [&](GenericFontFamily generic) { return css_keyword(generic) == name; });
}

std::string css_string(std::string_view name) {
  std::string text = "\"";
  for (const char c : name) {
    if (c == '\\' || c == '"') text += '\\';
    text += c;
  }
  return text + '"';
}

std::string as_written(const style::FontFamily& family) {
  return match(
      family, [](GenericFontFamily generic) { return std::string(css_keyword(generic)); },
      [](const style::NamedFontFamily& named) {
        return named.syntax == style::FamilyNameSyntax::Quoted ? css_string(named.name) : named.name;
      });
}

// A family that the policy knows, as a host finds it in the artifact's font list: spelt as the list spells it,
// unless the two differ in no more than ASCII case, as a host compares them.
std::optional<std::string> known_family(const style::NamedFontFamily& named, const style::FontFamily& family,
                                        const PaintFamilyPolicy& policy) {
  const auto known = policy.named_families.find(folded_family_name(named.name));
  if (known == policy.named_families.end()) return std::nullopt;
  // Left unquoted, so that `pin_once` finds an alias already written here and does not add it
  // twice.
  if (known->second.pinned) return known->second.name;
  if (to_ascii_lower(named.name) == to_ascii_lower(known->second.name)) return as_written(family);
  return css_string(known->second.name);
}

std::vector<std::string> available_families(const style::FontFamilies& families, const PaintFamilyPolicy& policy) {
  std::vector<std::string> parts;
  bool pinned = false;
  const auto pin_once = [&] {
    if (std::exchange(pinned, true)) return;
    for (const std::string& alias : policy.pinned_families) {
      if (std::ranges::find(parts, alias) == parts.end()) parts.push_back(alias);
    }
  };
  for (const style::FontFamily& family : families) {
    const auto* named = std::get_if<style::NamedFontFamily>(&family);
    // A named family spelt like a generic, such as a quoted "Serif", is taken for the generic too,
    // and written in lower case without quotes.
    if (std::string name = named ? to_ascii_lower(named->name) : as_written(family); is_generic_keyword(name)) {
      pin_once();
      parts.push_back(std::move(name));
    } else if (auto written = known_family(*named, family, policy)) {
      parts.push_back(*std::move(written));
    }
  }
  // Does nothing if a generic came before. An unknown Foo and a known Bar, with pinned aliases P1
  // and P2, give Bar, P1, P2, serif.
  pin_once();
  if (parts.empty() || !is_generic_keyword(parts.back())) parts.emplace_back(css_keyword(GenericFontFamily::Serif));
  return parts;
}

}  // namespace

// The keys of `named_families` must be folded the same way, or the lookup in `known_family`
// misses.
std::string folded_family_name(std::string_view name) { return to_lowercase(name); }

std::string paint_family_stack(const style::FontFamilies& families, const PaintFamilyPolicy* policy) {
  std::vector<std::string> parts;
  if (policy) {
    parts = available_families(families, *policy);
  } else {
    for (const style::FontFamily& family : families) parts.push_back(as_written(family));
  }
  return fmt::to_string(fmt::join(parts, ", "));
}

}  // namespace vesk::render
