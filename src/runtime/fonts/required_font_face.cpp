#include "runtime/fonts/required_font_face.h"

namespace vesk::runtime {

RuntimeRequiredFontFace required_font_face(publication::LoadedEpubDocument& document,
                                           const style::ResolvedFontFaceSource& source, std::size_t font_index) {
  const publication::LoadedBinaryResource& file = document.fonts()[font_index];
  RuntimeRequiredFontFace face{.family = source.family,
                               .href = file.href,
                               .style = std::string(style::normalized_font_style(source.style)),
                               .shape_fingerprint = document.font_content_hash(font_index),
                               .byte_length = file.bytes ? file.bytes->size() : 0};
  if (source.weight >= 1 && source.weight <= 1000) face.weight = *source.weight;
  return face;
}

}  // namespace vesk::runtime
