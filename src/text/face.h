// One face of a font file, parsed once. The file may be hostile: a `Face` exists only where the tables that layout
// cannot do without are readable, and every other read is checked. A face belongs to one thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "text/font_attributes.h"

struct hb_font_t;

namespace vesk::text {

using GlyphId = std::uint32_t;

// In font units, upwards from the baseline: a descender is normally negative.
struct VerticalMetrics {
  std::int16_t ascender = 0;
  std::int16_t descender = 0;
  std::int16_t line_gap = 0;
};

struct FaceMetrics {
  std::uint16_t units_per_em = 1000;  // above 0
  // The typographic metrics where `OS/2` sets USE_TYPO_METRICS, and those of `hhea` otherwise.
  VerticalMetrics line = {};
  // Of an `OS/2` table of at least 78 bytes.
  std::optional<VerticalMetrics> typographic = {};
  std::optional<std::int16_t> x_height = {};
};

class Face {
 public:
  // The usable faces of a font file or font collection file, in order, also of one packed as WOFF or WOFF2. They share
  // the unpacked file.
  static std::vector<std::unique_ptr<Face>> open_all(const SharedBytes& file);
  // A face without glyphs or height, for text that no font is available for.
  static std::unique_ptr<Face> blank();

  // The name that the font gives its family; empty when it gives none.
  std::string family_name() const;
  const FontAttributes& attributes() const { return attributes_; }
  // Takes what a style sheet declares of the face for what the font says, where it declares anything.
  void declare(const DeclaredAttributes& declared) {
    attributes_ = declared.over(attributes_);
    ranges_ = declared.ranges;
  }
  // The characters that the face serves, as its style sheet declares them; empty for all.
  const std::vector<CodePointRange>& ranges() const { return ranges_; }
  const FaceMetrics& metrics() const { return metrics_; }

  // The character map. Glyph 0 counts as not mapped.
  std::optional<GlyphId> glyph(char32_t c) const;
  // Whether the face serves the character and has a glyph for it.
  bool maps(char32_t c) const { return ranges_hold(ranges_, c) && glyph(c).has_value(); }
  // In font units; none without horizontal metrics or such a glyph.
  std::optional<std::int32_t> advance(GlyphId glyph) const;

  // Whether GSUB or GPOS lists the feature `halt` (alternate half widths).
  bool has_halt() const;
  // False only when the positioning lookups of `halt` are all readable single adjustments, and none of them covers
  // the glyph of `c`.
  bool halt_covers(char32_t c) const;

 private:
  friend class Shaper;
  struct Release {
    void operator()(hb_font_t* font) const;
  };

  Face(SharedBytes file, hb_font_t* font);

  SharedBytes file_;
  std::unique_ptr<hb_font_t, Release> font_;  // scaled to its units per em
  FontAttributes attributes_;
  std::vector<CodePointRange> ranges_;
  FaceMetrics metrics_;
  bool has_advances_ = false;
  mutable std::optional<bool> has_halt_;
  mutable std::vector<std::pair<char32_t, bool>> halt_coverage_;  // only a few punctuation marks are ever asked for
};

// What is wrong with the first face of a font file, in the order in which it is checked.
enum class FaceDefect : std::uint8_t {
  Unparseable,  // no such face, or no readable head, maxp and hhea tables
  Variable,     // it has variation axes
  Unshapeable,  // no readable character map
};
std::optional<FaceDefect> check_static_face(ByteSpan file);

}  // namespace vesk::text
