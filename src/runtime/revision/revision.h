// One laid-out edition of the whole book, or of one chapter, for one layout. Its pages never change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "runtime/fonts/required_font_face.h"
#include "runtime/pages/built_layout.h"
#include "runtime/prepared_document.h"

namespace vesk::runtime {

struct RuntimeRevision {
  static constexpr std::uint32_t kVersion = 0;

  std::optional<std::size_t> chapter_index;  // None for the whole book.
  std::string layout_key;
  std::span<const RuntimeRequiredFontFace> required_font_faces;
  std::shared_ptr<const PreparedLoadedDocument> prepared;  // Owns the flows that the built layout refers to.
  FragmentBuiltLayout built_layout;

  const FootnoteView& footnotes() const { return prepared->footnotes; }
};

}  // namespace vesk::runtime
