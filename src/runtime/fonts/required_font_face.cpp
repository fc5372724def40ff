/*
 * Translates a font rule of the publication in two directions: into the attributes that it
 * declares for matching, and into the record that a host gets, whose style and weight come from
 * the attributes passed in and not from the rule.
 */
#include "runtime/fonts/required_font_face.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

namespace vesk::runtime {

text::DeclaredAttributes declared_attributes(const style::ResolvedFontFaceSource& source) {
  text::DeclaredAttributes declared;
  // An unset optional compares less than a number, so the first test also guards the dereference.
  if (source.weight >= 1 && source.weight <= 1000) declared.weight = *source.weight;
  // A percentage becomes a ratio, with 100 giving the normal width of 1.
  if (source.stretch > 0) declared.width = *source.stretch / 100;
  declared.ranges = source.ranges;
  if (source.style) {
    const std::string_view style = style::normalized_font_style(source.style);
    // An unrecognised style counts as a declared normal slant, while a missing one leaves the
    // style undeclared.
    declared.style = {.slant = style == "italic"    ? text::Slant::Italic
                               : style == "oblique" ? text::Slant::Oblique
                                                    : text::Slant::Normal};
  }
  return declared;
}

RuntimeRequiredFontFace required_font_face(publication::LoadedEpubDocument& document,
                                           const style::ResolvedFontFaceSource& source, std::size_t font_index,
                                           const text::FontAttributes& attributes) {
  // Indexed by the value of `text::Slant`, so the order has to follow that enum.
  static constexpr std::string_view kSlants[] = {"normal", "italic", "oblique"};
  const publication::LoadedBinaryResource& file = document.fonts()[font_index];
  // The weight is rounded and clamped before it is narrowed to 16 bits: 349.6 gives 350, and 0.2
  // gives 1.
  return {.family = source.family,
          .href = file.href,
          .style = std::string(kSlants[std::to_underlying(attributes.style.slant)]),
          .weight = static_cast<std::uint16_t>(std::clamp(std::lround(attributes.weight), 1L, 1000L)),
          .shape_fingerprint = document.font_content_hash(font_index),
          .byte_length = file.bytes ? file.bytes->size() : 0,
          .ranges = source.ranges};
}

}  // namespace vesk::runtime
