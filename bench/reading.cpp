/*
 * Gives the measurements one common setup, so that their figures can be compared: the same faces
 * and the same screen go into each reader opened here, and failures surface as exceptions.
 */
#include "bench/reading.h"

#include <array>

#include "support/test_fonts.h"

namespace vesk::bench {

// The faces are made on the first call and last as long as the process, so the span stays valid.
std::span<const host::PinnedFace> pinned_faces() {
  using testing::TestFont;
  // Faces are tried by role, so the roles only put them in this order.
  static const std::array faces = {
      host::PinnedFace(*font_bytes(TestFont::Tinos), host::FontRole::Serif),
      host::PinnedFace(*font_bytes(TestFont::IpaexMincho), host::FontRole::SansSerif, "ja"),
      host::PinnedFace(*font_bytes(TestFont::NotoNaskhArabic), host::FontRole::Monospace, "ar"),
  };
  return faces;
}

host::Layout phone_layout() { return {.viewport_width = 390, .viewport_height = 844, .root_font_size = 16}; }

host::BookReader open_book(host::ByteView epub, const host::Locator& locator) {
  return must(host::BookReader::open(epub, pinned_faces(), phone_layout(), locator));
}

void lay_out_whole_book(host::BookReader& reader) {
  // Both an error and a plain false throw.
  if (!must(reader.lay_out_whole_book())) throw std::runtime_error("the whole book has no place for the visible page");
}

}  // namespace vesk::bench
