// The faces that a publication's style sheets declare, matched to its font files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/code_point_ranges.h"
#include "publication/loaded_resources.h"

namespace vesk::style {

class Sheet;

struct ResolvedFontFaceSource {
  std::string family;
  std::optional<std::string> style;       // As declared; see `normalized_font_style`.
  std::vector<std::size_t> font_indices;  // Among the publication's fonts: the rule's usable sources, in order.
  std::size_t rule_index = 0;             // Among all @font-face rules that have a family and a URL, matched or not.
  std::optional<std::uint16_t> weight;
  std::optional<float> stretch;        // In percent of the normal width.
  std::vector<CodePointRange> ranges;  // The characters that the face serves; empty for all.

  bool operator==(const ResolvedFontFaceSource&) const = default;
};

// In rule order. Each rule lists the sources that are of a format and technologies that faces are read from and are
// among `fonts`, so that a file that turns out to be damaged leaves the rule to the next; a rule without any (all
// remote, embedded, missing, or of other formats) is left out. When one of the sheets cannot be parsed there are none.
std::vector<ResolvedFontFaceSource> resolve_font_face_sources(std::span<Sheet* const> sheets,
                                                              std::span<const publication::LoadedBinaryResource> fonts);

// "normal", "italic" or "oblique".
std::string_view normalized_font_style(std::optional<std::string_view> style);

// The names in a `font-family` value, without their quotes and escapes.
std::vector<std::string> parse_font_family_list(std::string_view value);

}  // namespace vesk::style
