// Owning pointers to the objects of C libraries, and small helpers for Cairo.

#pragma once

#include <memory>

#include <cairo.h>

#include "host/client/display_list.h"

namespace vesk::host {

template <auto kDestroy>
struct Destroy {
  void operator()(auto* object) const { kDestroy(object); }
};

template <class T, auto kDestroy>
using Handle = std::unique_ptr<T, Destroy<kDestroy>>;

using Surface = Handle<cairo_surface_t, cairo_surface_destroy>;
using Context = Handle<cairo_t, cairo_destroy>;

/// Keeps what is done to a context's transform, clip and source inside one scope.
class SavedState {
 public:
  explicit SavedState(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }
  SavedState(const SavedState&) = delete;
  SavedState& operator=(const SavedState&) = delete;
  ~SavedState() { cairo_restore(cr_); }

 private:
  cairo_t* cr_;
};

inline void set_color(cairo_t* cr, const Color& color) {
  cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
}

}  // namespace vesk::host
