/*
 * Opens a font file as a HarfBuzz font, answers questions about its characters, name and slant,
 * and traces its glyphs as Cairo paths. The constructor takes one of two ways in: a packed file
 * goes through FreeType, while HarfBuzz reads any other directly. Both end in the same `font_`, so
 * the methods that read it need not know which way was taken.
 */
#include "host/draw/typeface.h"

#include <algorithm>
#include <array>
#include <string_view>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb-ot.h>

namespace vesk::host {
namespace {

// The context comes with each trace as HarfBuzz's draw data, so the pen holds none and can serve
// them all.
cairo_t* context_of(void* draw_data) { return static_cast<cairo_t*>(draw_data); }

// HarfBuzz turns quadratic curves into cubic ones for a pen that has no function for them.
Handle<hb_draw_funcs_t, hb_draw_funcs_destroy> make_pen() {
  hb_draw_funcs_t* pen = hb_draw_funcs_create();
  const auto move = [](hb_draw_funcs_t*, void* cr, hb_draw_state_t*, float x, float y, void*) {
    cairo_move_to(context_of(cr), x, y);
  };
  const auto line = [](hb_draw_funcs_t*, void* cr, hb_draw_state_t*, float x, float y, void*) {
    cairo_line_to(context_of(cr), x, y);
  };
  const auto curve = [](hb_draw_funcs_t*, void* cr, hb_draw_state_t*, float x1, float y1, float x2, float y2, float x,
                        float y, void*) { cairo_curve_to(context_of(cr), x1, y1, x2, y2, x, y); };
  const auto close = [](hb_draw_funcs_t*, void* cr, hb_draw_state_t*, void*) { cairo_close_path(context_of(cr)); };
  hb_draw_funcs_set_move_to_func(pen, move, nullptr, nullptr);
  hb_draw_funcs_set_line_to_func(pen, line, nullptr, nullptr);
  hb_draw_funcs_set_cubic_to_func(pen, curve, nullptr, nullptr);
  hb_draw_funcs_set_close_path_func(pen, close, nullptr, nullptr);
  return Handle<hb_draw_funcs_t, hb_draw_funcs_destroy>(pen);
}

// Books may pack their fonts as WOFF or WOFF2, which FreeType unpacks and HarfBuzz does not read.
bool is_packed(ByteView file) {
  // A file shorter than four bytes gives a shorter string, which equals neither signature.
  const std::string_view start(reinterpret_cast<const char*>(file.data()), std::min<std::size_t>(file.size(), 4));
  return start == "wOFF" || start == "wOF2";
}

// HarfBuzz reads the unpacked tables through FreeType. The face keeps FreeType's, which keeps `file`.
hb_face_t* unpacked_face(ByteView file) {
  // Made once, for the first packed font. If FreeType does not start, the null stays and each
  // packed file gets the empty face.
  static FT_Library library = [] {
    FT_Library made = nullptr;
    return FT_Init_FreeType(&made) == 0 ? made : nullptr;
  }();
  FT_Face face = nullptr;
  if (library == nullptr ||
      FT_New_Memory_Face(library, file.data(), static_cast<FT_Long>(file.size()), 0, &face) != 0) {
    return hb_face_get_empty();
  }
  // The new face takes a reference of its own, so FT_Done_Face below gives up only the local one.
  hb_face_t* shared = hb_ft_face_create_referenced(face);
  FT_Done_Face(face);
  return shared;
}

}  // namespace

Typeface::Typeface(ByteView file) {
  if (is_packed(file)) {
    // FreeType goes on reading this memory while its face lives, hence a copy that the Typeface
    // owns. As `packed_` is declared before `font_`, it is destroyed after it.
    packed_ = std::make_shared<const Bytes>(file.begin(), file.end());
    const Handle<hb_face_t, hb_face_destroy> face(unpacked_face(*packed_));
    font_.reset(hb_font_create(face.get()));
    return;
  }
  const Handle<hb_blob_t, hb_blob_destroy> blob(hb_blob_create(reinterpret_cast<const char*>(file.data()),
                                                               static_cast<unsigned>(file.size()),
                                                               HB_MEMORY_MODE_DUPLICATE, nullptr, nullptr));
  const Handle<hb_face_t, hb_face_destroy> face(hb_face_create(blob.get(), 0));
  font_.reset(hb_font_create(face.get()));
}

bool Typeface::maps(char32_t character) const {
  hb_codepoint_t glyph = 0;
  return hb_font_get_nominal_glyph(font(), character, &glyph);
}

std::string Typeface::family_name() const {
  // The typographic family comes first because the older name may have part of the style in it.
  for (const hb_ot_name_id_t id : {HB_OT_NAME_ID_TYPOGRAPHIC_FAMILY, HB_OT_NAME_ID_FONT_FAMILY}) {
    std::array<char, 256> name{};
    unsigned size = name.size();
    // `size` goes in as the room in `name` and comes out as the length written, 0 if the font has
    // no such name.
    hb_ot_name_get_utf8(hb_font_get_face(font()), id, HB_LANGUAGE_INVALID, &size, name.data());
    if (size > 0) return {name.data(), size};
  }
  return {};
}

Slant Typeface::slant() const {
  // An italic run is sheared when its face is upright, so this answer keeps a true italic from
  // being slanted twice.
  return hb_style_get_value(font(), HB_STYLE_TAG_ITALIC) == 0 ? Slant::Upright : Slant::Italic;
}

void Typeface::trace(cairo_t* cr, hb_codepoint_t glyph) const {
  static const auto pen = make_pen();
#if HB_VERSION_ATLEAST(7, 0, 0)
  hb_font_draw_glyph(font(), glyph, pen.get(), cr);
#else
  hb_font_get_glyph_shape(font(), glyph, pen.get(), cr);
#endif
}

}  // namespace vesk::host
