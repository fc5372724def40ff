/*
 * Wraps a plain HarfBuzz font in a sub-font whose callbacks look a character up in a small table
 * first and ask the plain font, their parent, on a miss. Advances skip the table and go straight
 * to the parent. The sub-font owns the table, which is freed together with it.
 */
#include "text/glyph_cache.h"

#include <array>
#include <cstddef>

namespace vesk::text {
namespace {

class GlyphCache {
 public:
  bool look_up(hb_font_t* font, hb_codepoint_t character, hb_codepoint_t* glyph) {
    // Characters that are a multiple of 1024 apart share an entry, so U+0041 and U+0441 evict each
    // other; the comparison below tells them apart.
    Entry& entry = entries_[character % entries_.size()];
    if (entry.character != character) [[unlikely]] {
      // Asking `font` itself would come back to these callbacks. A character without a glyph is
      // not stored, so it is searched for again each time.
      if (hb_font_get_nominal_glyph(hb_font_get_parent(font), character, glyph) == 0) return false;
      entry = {character, *glyph};
    }
    *glyph = entry.glyph;
    return true;
  }

 private:
  struct Entry {
    hb_codepoint_t character = ~0U;
    hb_codepoint_t glyph = 0;
  };
  std::array<Entry, 1024> entries_;
};

hb_bool_t nominal_glyph(hb_font_t* font, void* cache, hb_codepoint_t character, hb_codepoint_t* glyph, void*) {
  return static_cast<GlyphCache*>(cache)->look_up(font, character, glyph) ? 1 : 0;
}

// The strides are in bytes. Gives how many characters were mapped before the first that is not.
unsigned nominal_glyphs(hb_font_t* font, void* cache, unsigned count, const hb_codepoint_t* characters,
                        unsigned character_stride, hb_codepoint_t* glyphs, unsigned glyph_stride, void*) {
  for (std::size_t i = 0; i < count; ++i) {
    // A stride of 20 bytes over 4-byte characters is a step of 5 elements.
    const hb_codepoint_t character = characters[i * (character_stride / sizeof *characters)];
    hb_codepoint_t* glyph = &glyphs[i * (glyph_stride / sizeof *glyphs)];
    if (!static_cast<GlyphCache*>(cache)->look_up(font, character, glyph)) return static_cast<unsigned>(i);
  }
  return count;
}

// Passed on directly, since HarfBuzz's own forwarding rescales each advance with a division.
void advances(hb_font_t* font, void*, unsigned count, const hb_codepoint_t* glyphs, unsigned glyph_stride,
              hb_position_t* results, unsigned result_stride, void*) {
  // The results need no rescaling because the sub-font keeps the scale that it took from its
  // parent.
  hb_font_get_glyph_h_advances(hb_font_get_parent(font), count, glyphs, glyph_stride, results, result_stride);
}

}  // namespace

HbFont font_with_glyph_cache(hb_face_t* face) {
  const std::unique_ptr<hb_font_funcs_t, DestroyWith<hb_font_funcs_destroy>> functions(hb_font_funcs_create());
  hb_font_funcs_set_nominal_glyph_func(functions.get(), nominal_glyph, nullptr, nullptr);
  hb_font_funcs_set_nominal_glyphs_func(functions.get(), nominal_glyphs, nullptr, nullptr);
  hb_font_funcs_set_glyph_h_advances_func(functions.get(), advances, nullptr, nullptr);

  // The sub-font holds its own references to this font and to the functions, so both local handles
  // may let go on return.
  const HbFont plain(hb_font_create(face));
  HbFont font(hb_font_create_sub_font(plain.get()));
  hb_font_set_funcs(font.get(), functions.get(), new GlyphCache,
                    [](void* cache) { delete static_cast<GlyphCache*>(cache); });
  return font;
}

}  // namespace vesk::text
