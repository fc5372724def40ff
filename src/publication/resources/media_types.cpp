#include "publication/resources/media_types.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "base/ascii.h"

namespace vesk::publication {
namespace {

constexpr std::string_view kFontMediaTypes[] = {
    "font/ttf",
    "font/otf",
    "font/woff",
    "font/woff2",
    "application/font-woff",
    "application/font-woff2",
    "application/font-sfnt",
    "application/x-font-ttf",
    "application/x-font-woff",
    "application/vnd.ms-opentype",
};

constexpr std::pair<std::string_view, std::string_view> kImageExtensions[] = {
    {".jpg", "image/jpeg"},  {".jpeg", "image/jpeg"}, {".png", "image/png"},    {".gif", "image/gif"},
    {".webp", "image/webp"}, {".avif", "image/avif"}, {".bmp", "image/bmp"},    {".svg", "image/svg+xml"},
    {".tif", "image/tiff"},  {".tiff", "image/tiff"}, {".ico", "image/x-icon"},
};

}  // namespace

bool is_stylesheet_media_type(std::string_view media_type) { return media_type == "text/css"; }

bool is_font_media_type(std::string_view media_type) {
  return std::ranges::find(kFontMediaTypes, media_type) != std::end(kFontMediaTypes);
}

bool is_image_media_type(std::string_view media_type) { return media_type.starts_with("image/"); }

std::optional<std::string_view> image_media_type_of(std::string_view path) {
  for (const auto& [extension, media_type] : kImageExtensions) {
    if (ends_with_ignoring_ascii_case(path, extension)) return media_type;
  }
  return std::nullopt;
}

}  // namespace vesk::publication
