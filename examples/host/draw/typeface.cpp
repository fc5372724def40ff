#include "host/draw/typeface.h"

#include <array>

#include <hb-ot.h>

namespace vesk::host {
namespace {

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

}  // namespace

Typeface::Typeface(ByteView file) {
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
  for (const hb_ot_name_id_t id : {HB_OT_NAME_ID_TYPOGRAPHIC_FAMILY, HB_OT_NAME_ID_FONT_FAMILY}) {
    std::array<char, 256> name{};
    unsigned size = name.size();
    hb_ot_name_get_utf8(hb_font_get_face(font()), id, HB_LANGUAGE_INVALID, &size, name.data());
    if (size > 0) return {name.data(), size};
  }
  return {};
}

Slant Typeface::slant() const {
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
