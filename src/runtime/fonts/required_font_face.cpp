#include "runtime/fonts/required_font_face.h"

namespace vesk::runtime {

std::vector<RuntimeRequiredFontFace> required_font_faces(publication::LoadedEpubDocument& document,
                                                         std::span<const style::ResolvedFontFaceSource> sources) {
  std::vector<RuntimeRequiredFontFace> faces;
  for (const style::ResolvedFontFaceSource& source : sources) {
    const publication::LoadedBinaryResource& file = document.fonts()[source.font_index];
    if (!file.bytes) continue;
    faces.push_back({.family = source.family,
                     .href = file.href,
                     .style = std::string(style::normalized_font_style(source.style)),
                     .shape_fingerprint = document.font_content_hash(source.font_index),
                     .byte_length = file.bytes->size()});
    if (source.weight >= 1 && source.weight <= 1000) faces.back().weight = *source.weight;
  }
  return faces;
}

}  // namespace vesk::runtime
