#pragma once

#include <memory>
#include <string>

#include <hb.h>

#include "host/draw/handles.h"

namespace vesk::host {

/// The first face of a font file, which may be packed as WOFF or WOFF2. Its font is scaled to its own design units.
class Typeface {
 public:
  /// Keeps a copy of the bytes. A file that is no font gives a face without glyphs.
  explicit Typeface(ByteView file);

  hb_font_t* font() const { return font_.get(); }
  double units_per_em() const { return hb_face_get_upem(hb_font_get_face(font())); }
  bool has_glyphs() const { return hb_face_get_glyph_count(hb_font_get_face(font())) > 0; }
  bool maps(char32_t character) const;

  /// As the file states them.
  std::string family_name() const;
  double weight() const { return hb_style_get_value(font(), HB_STYLE_TAG_WEIGHT); }
  Slant slant() const;

  /// Adds a glyph's outline to the context's path, in design units with y upwards.
  void trace(cairo_t* cr, hb_codepoint_t glyph) const;

 private:
  std::shared_ptr<const Bytes> packed_;  // a packed file, which the font reads from
  Handle<hb_font_t, hb_font_destroy> font_;
};

}  // namespace vesk::host
