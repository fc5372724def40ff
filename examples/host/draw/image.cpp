/*
 * Decodes image files with gdk-pixbuf into Cairo surfaces and draws them into their boxes, once or
 * as tiles. Decoding feeds the whole file to a loader, whose callback picks the pixel size of a
 * scalable drawing before it is rendered, and then copies the pixels into Cairo's premultiplied
 * format. Drawing maps a part of that surface, or all of it, onto the destination.
 */
#include "host/draw/image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace vesk::host {
namespace {

constexpr double kSmallestSide = 1.0 / 256;  // The finest step of Cairo's coordinates.

// Returns null when Cairo cannot make a surface of this size, which decode_image reports as a
// failure.
Surface to_surface(const GdkPixbuf* pixbuf) {
  const int width = gdk_pixbuf_get_width(pixbuf), height = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;

  for (std::ptrdiff_t y = 0; y < height; ++y) {
    const guint8* from = gdk_pixbuf_read_pixels(pixbuf) + y * gdk_pixbuf_get_rowstride(pixbuf);
    unsigned char* to = cairo_image_surface_get_data(surface.get()) + y * cairo_image_surface_get_stride(surface.get());
    for (int x = 0; x < width; ++x, from += channels, to += sizeof(std::uint32_t)) {
      const std::uint32_t alpha = channels == 4 ? from[3] : 255;
      // Cairo wants colours already multiplied by alpha. Adding 127 rounds to the nearest: a
      // channel of 200 at alpha 128 gives (25600 + 127) / 255 = 100.
      const auto premultiplied = [&](int channel) { return (from[channel] * alpha + 127) / 255; };
      const std::uint32_t pixel = alpha << 24 | premultiplied(0) << 16 | premultiplied(1) << 8 | premultiplied(2);
      // ARGB32 pixels are 32-bit words in the machine's byte order, so the word is copied whole
      // and not byte by byte.
      std::memcpy(to, &pixel, sizeof pixel);
    }
  }
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

// A picture of 200 by 100 in a box of 100 by 100 is scaled by 0.5 to 100 by 50 and starts 25 below
// the top. The picture's sides must not be zero.
Rect fitted(const Rect& picture, const Rect& box) {
  const double scale = std::min(box.width / picture.width, box.height / picture.height);
  const double width = picture.width * scale, height = picture.height * scale;
  return {box.x + (box.width - width) / 2, box.y + (box.height - height) / 2, width, height};
}

// A drawing's own size, scaled to fit into the box that it is drawn in.
void on_size_prepared(GdkPixbufLoader* loader, int width, int height, gpointer drawn_box) {
  const auto& drawn = *static_cast<const DrawnSize*>(drawn_box);
  GdkPixbufFormat* format = gdk_pixbuf_loader_get_format(loader);
  if (format == nullptr || gdk_pixbuf_format_is_scalable(format) == 0 || width <= 0 || height <= 0) return;
  const double scale = std::min(drawn.width / width, drawn.height / height);
  // A drawing of 400 by 200 for a box of 100 by 100 has a scale of 0.25 and is rendered at 100 by
  // 50. The clamp keeps a very thin drawing at least one pixel wide.
  const auto side = [&](int natural) { return std::clamp(static_cast<int>(std::ceil(natural * scale)), 1, 16384); };
  if (scale > 0) gdk_pixbuf_loader_set_size(loader, side(width), side(height));
}

}  // namespace

Result<Picture> decode_image(ByteView file, std::optional<DrawnSize> drawn) {
  const Handle<GdkPixbufLoader, g_object_unref> loader(gdk_pixbuf_loader_new());
  // Connected before the first write, because the loader emits the signal while it parses the
  // data. The handler gets a pointer to this function's own parameter, which outlives the loader.
  if (drawn) g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(on_size_prepared), &*drawn);
  GError* raised = nullptr;
  // The loader is closed only after a successful write, so an error already raised is not
  // overwritten by a second one.
  if (gdk_pixbuf_loader_write(loader.get(), file.data(), file.size(), &raised))
    gdk_pixbuf_loader_close(loader.get(), &raised);
  if (const Handle<GError, g_error_free> error{raised}) return failure(error->message);

  const GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
  Surface surface = pixbuf ? to_surface(pixbuf) : nullptr;
  if (!surface) return failure("the image is empty or too large");
  return Picture{std::move(surface), gdk_pixbuf_format_is_scalable(gdk_pixbuf_loader_get_format(loader.get())) != 0};
}

void draw_image(cairo_t* cr, const Image& image, const Picture& picture) {
  cairo_surface_t* pixels = picture.pixels.get();
  const Rect whole{0, 0, 1.0 * cairo_image_surface_get_width(pixels), 1.0 * cairo_image_surface_get_height(pixels)};
  const Rect from = image.source.value_or(whole);
  const Rect box = picture.keeps_proportions && !image.source ? fitted(whole, image.destination) : image.destination;
  const TilePlan tiles = image.tiles.value_or(TilePlan{box, 1, 1});
  const Rect& to = tiles.first;
  for (const double side : {from.width, from.height, to.width, to.height}) {
    // Besides drawing nothing visible, a side of zero would break the divisions below.
    if (side < kSmallestSide) return;
  }

  const SavedState saved(cr);
  cairo_translate(cr, to.x, to.y);
  // The path is laid out before the scaling, in destination units, and Cairo does not move it
  // afterwards. With a source 50 wide, tiles 100 wide and 3 columns, the path is 300 wide and the
  // scale of 2 affects only the pattern, which repeats every 50 source pixels.
  cairo_rectangle(cr, 0, 0, to.width * tiles.columns, to.height * tiles.rows);
  cairo_scale(cr, to.width / from.width, to.height / from.height);
  // A surface of just this part makes padding and repeating work at the edges of the part, not at
  // those of the whole image.
  const Surface part(cairo_surface_create_for_rectangle(pixels, from.x, from.y, from.width, from.height));
  cairo_set_source_surface(cr, part.get(), 0, 0);
  // Padding keeps the filter from blending an image's edges with the nothing around it.
  cairo_pattern_set_extend(cairo_get_source(cr), image.tiles ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
  cairo_fill(cr);
}

}  // namespace vesk::host
