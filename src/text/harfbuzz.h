// Owning pointers to HarfBuzz objects, for the source files of this folder.
#pragma once

#include <memory>

#include <hb.h>

namespace vesk::text {

template <auto destroy>
struct DestroyWith {
  void operator()(auto* object) const { destroy(object); }
};

using HbBlob = std::unique_ptr<hb_blob_t, DestroyWith<hb_blob_destroy>>;
using HbFace = std::unique_ptr<hb_face_t, DestroyWith<hb_face_destroy>>;
using HbFont = std::unique_ptr<hb_font_t, DestroyWith<hb_font_destroy>>;
using HbBuffer = std::unique_ptr<hb_buffer_t, DestroyWith<hb_buffer_destroy>>;

}  // namespace vesk::text
