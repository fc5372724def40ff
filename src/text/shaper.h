// Turns characters into positioned glyphs of one face. The result depends on nothing but the arguments: neither on
// the process's locale nor on what was shaped before.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "text/face.h"
#include "text/font_attributes.h"
#include "text/unicode.h"

namespace vesk::text {

enum class Direction : std::uint8_t { LeftToRight, RightToLeft };

struct ShapeOptions {
  Direction direction = Direction::LeftToRight;
  Script script = Script::Latin;
  std::string_view language = {};  // a BCP 47 tag, or empty
  std::span<const FontFeature> features = {};
  std::span<const FontVariation> variations = {};
};

// Lengths are in font units, and y grows upwards.
struct ShapedGlyph {
  GlyphId id = 0;
  std::uint32_t cluster = 0;  // the index of the first character of its cluster
  std::int32_t advance = 0;
  std::int32_t x_offset = 0;
  std::int32_t y_offset = 0;
  bool is_safe_to_cut = false;  // shaping the text before its cluster and the rest apart would give the same glyphs
};

// Keeps what it has prepared for a face, which must therefore outlive it.
class Shaper {
 public:
  Shaper();
  ~Shaper();

  // The clusters in the order of the text, whatever the direction, and the glyphs of each from left to right. Valid
  // until the next call.
  std::span<const ShapedGlyph> shape(const Face& face, std::span<const char32_t> text, const ShapeOptions& options);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace vesk::text
