// The publication's own faces, described so that a host can fetch and match them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "publication/loaded_document.h"
#include "style/chapter/font_face_sources.h"

namespace vesk::runtime {

struct RuntimeRequiredFontFace {
  std::string family;  // As its rule declares it.
  std::string href;
  std::string style;  // "normal", "italic" or "oblique".
  std::uint16_t weight = 400;
  std::string shape_fingerprint;  // The content hash of the file.
  std::uint64_t byte_length = 0;
};

// One for each source whose file could be read, in rule order. The fonts have to be loaded.
std::vector<RuntimeRequiredFontFace> required_font_faces(publication::LoadedEpubDocument& document,
                                                         std::span<const style::ResolvedFontFaceSource> sources);

}  // namespace vesk::runtime
