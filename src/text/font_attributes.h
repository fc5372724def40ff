// What a style asks of a font, and the settings that go with it to the shaper.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/code_point_ranges.h"

namespace vesk::text {

// An OpenType tag, its first letter in the highest byte.
using Tag = std::uint32_t;

consteval Tag tag(const char (&letters)[5]) {
  return Tag(letters[0]) << 24 | Tag(letters[1]) << 16 | Tag(letters[2]) << 8 | Tag(letters[3]);
}

enum class Slant : std::uint8_t { Normal, Italic, Oblique };

struct FontStyle {
  Slant slant = Slant::Normal;
  std::optional<float> angle = {};  // of an oblique style, in degrees
  bool operator==(const FontStyle&) const = default;
};

struct FontAttributes {
  float width = 1;  // 1 is normal
  FontStyle style = {};
  float weight = 400;
  bool operator==(const FontAttributes&) const = default;
};

// What a style sheet declares of a face, where it declares anything: it stands for what the font says of itself.
struct DeclaredAttributes {
  std::optional<float> width = {};
  std::optional<FontStyle> style = {};
  std::optional<float> weight = {};
  std::vector<CodePointRange> ranges = {};  // the characters that it serves, normalised; empty for all
  bool operator==(const DeclaredAttributes&) const = default;

  FontAttributes over(const FontAttributes& own) const {
    return {
        .width = width.value_or(own.width), .style = style.value_or(own.style), .weight = weight.value_or(own.weight)};
  }
};

// What a renderer must add to a face to imitate the style that was asked for. It changes no advance.
struct Synthesis {
  bool embolden = false;
  float skew = 0;  // degrees
  bool operator==(const Synthesis&) const = default;
};

struct FontFeature {
  Tag tag = 0;
  std::uint16_t value = 0;
  bool operator==(const FontFeature&) const = default;
};

struct FontVariation {
  Tag tag = 0;
  float value = 0;
  bool operator==(const FontVariation&) const = default;
};

}  // namespace vesk::text
