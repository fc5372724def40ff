// The faces that a publication's style sheets declare, matched to its font files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "publication/loaded_resources.h"

namespace vesk::style {

class Sheet;

struct ResolvedFontFaceSource {
  std::string family;
  std::optional<std::string> style;  // As declared; see `normalized_font_style`.
  std::size_t font_index = 0;        // Among the publication's fonts.
  std::size_t rule_index = 0;        // Among all @font-face rules that have a family and a URL, matched or not.
  std::optional<std::uint16_t> weight;

  bool operator==(const ResolvedFontFaceSource&) const = default;
};

// In rule order. Each rule takes its first source that is of a format that faces are read from and is among `fonts`,
// and a rule without one (all remote, embedded, missing, or of other formats) is left out. When one of the sheets
// cannot be parsed there are none.
std::vector<ResolvedFontFaceSource> resolve_font_face_sources(std::span<Sheet* const> sheets,
                                                              std::span<const publication::LoadedBinaryResource> fonts);

// "normal", "italic" or "oblique".
std::string_view normalized_font_style(std::optional<std::string_view> style);

// The names in a `font-family` value, without their quotes and escapes.
std::vector<std::string> parse_font_family_list(std::string_view value);

}  // namespace vesk::style
