// The publication's own faces, described so that a host can fetch and match them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "publication/loaded_document.h"
#include "style/chapter/font_face_sources.h"
#include "text/font_attributes.h"

namespace vesk::runtime {

struct RuntimeRequiredFontFace {
  std::string family;  // As its rule declares it.
  std::string href;
  std::string style;  // "normal", "italic" or "oblique".
  std::uint16_t weight = 400;
  std::string shape_fingerprint;  // The content hash of the file.
  std::uint64_t byte_length = 0;
  // The characters that it serves, as its rule's unicode-range gives them; empty for all.
  std::vector<CodePointRange> ranges;
};

// What `source` declares of its faces, where it declares anything.
text::DeclaredAttributes declared_attributes(const style::ResolvedFontFaceSource& source);

// The face of `source` that its font `font_index` gave, described by the attributes that it is matched by. The fonts
// have to be loaded.
RuntimeRequiredFontFace required_font_face(publication::LoadedEpubDocument& document,
                                           const style::ResolvedFontFaceSource& source, std::size_t font_index,
                                           const text::FontAttributes& attributes);

}  // namespace vesk::runtime
