#include "render/family_stack.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "base/ascii.h"
#include "base/overloaded.h"

namespace vesk::render {
namespace {

using style::GenericFontFamily;

bool is_generic_keyword(std::string_view name) {
  using enum GenericFontFamily;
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

std::string lower_case_name(const style::FontFamily& family) {
  const auto* named = std::get_if<style::NamedFontFamily>(&family);
  return named ? to_ascii_lower(named->name) : as_written(family);
}

std::vector<std::string> available_families(const style::FontFamilies& families, const PaintFamilyPolicy& policy) {
  std::vector<std::string> parts;
  bool pinned = false;
  const auto pin_once = [&] {
    if (std::exchange(pinned, true)) return;
    parts.insert(parts.end(), policy.pinned_families.begin(), policy.pinned_families.end());
  };
  for (const style::FontFamily& family : families) {
    std::string name = lower_case_name(family);
    if (is_generic_keyword(name)) {
      pin_once();
      parts.push_back(std::move(name));
    } else if (policy.declared_families.contains(name)) {
      parts.push_back(as_written(family));
    }
  }
  pin_once();
  if (parts.empty() || !is_generic_keyword(parts.back())) parts.emplace_back(css_keyword(GenericFontFamily::Serif));
  return parts;
}

}  // namespace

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
