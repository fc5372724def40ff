// The descriptors of an @font-face rule (CSS Fonts Level 4 §4).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/code_point_ranges.h"
#include "css/syntax/token_stream.h"

namespace vesk::css {

struct FontFaceSource {
  std::string url;                    // as written and not resolved
  std::optional<std::string> format;  // the first string or keyword of its format() hint, in lower case
  std::vector<std::string> techs;     // the keywords of its tech() hint, in lower case

  bool operator==(const FontFaceSource&) const = default;
};

struct FontFace {
  std::string family;
  std::vector<FontFaceSource> sources;  // the url() sources in order; may be empty
  std::optional<std::string> style;     // as CSS: "normal", "italic", "oblique", "oblique 10deg 20deg"
  std::optional<std::string> weight;    // as CSS: "normal", "bold", "600", "100 900"
  std::optional<float> stretch;         // in percent of the normal width; none for a range
  std::vector<CodePointRange> ranges;   // of its unicode-range, normalised: empty for every character

  bool operator==(const FontFace&) const = default;
};

// Nothing if the rule names no family.
std::optional<FontFace> parse_font_face(TokenStream block);

}  // namespace vesk::css
