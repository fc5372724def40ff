#include "publication/resources/media_types.h"

#include <algorithm>
#include <span>
#include <utility>

#include "base/ascii.h"

namespace vesk::publication {
namespace {

// The font types that EPUB counts among its core media types, then the names that books give their fonts besides:
// older registrations, and the ones that tools made up before there were any.
constexpr std::string_view kFontMediaTypes[] = {
    "font/ttf",
    "font/otf",
    "font/woff",
    "font/woff2",
    "application/font-sfnt",
    "application/font-woff",
    "application/vnd.ms-opentype",
    "font/collection",
    "font/opentype",
    "application/font-woff2",
    "application/x-font-ttf",
    "application/x-font-otf",
    "application/x-font-woff",
    "application/x-font-truetype",
    "application/x-font-opentype",
};

// The type and subtype, which are compared without regard to case; parameters are left out.
std::string_view essence(std::string_view media_type) {
  return trim_ascii_whitespace(media_type.substr(0, media_type.find(';')));
}

bool is_one_of(std::string_view media_type, std::span<const std::string_view> names) {
  const std::string_view wanted = essence(media_type);
  return std::ranges::any_of(names, [&](std::string_view name) { return equals_ignoring_ascii_case(wanted, name); });
}

constexpr std::pair<std::string_view, std::string_view> kImageExtensions[] = {
    {".jpg", "image/jpeg"},  {".jpeg", "image/jpeg"}, {".png", "image/png"},    {".gif", "image/gif"},
    {".webp", "image/webp"}, {".avif", "image/avif"}, {".bmp", "image/bmp"},    {".svg", "image/svg+xml"},
    {".tif", "image/tiff"},  {".tiff", "image/tiff"}, {".ico", "image/x-icon"},
};

}  // namespace

bool is_media_type(std::string_view media_type, std::string_view name) {
  return equals_ignoring_ascii_case(essence(media_type), name);
}

bool is_stylesheet_media_type(std::string_view media_type) { return is_media_type(media_type, "text/css"); }

bool is_font_media_type(std::string_view media_type) { return is_one_of(media_type, kFontMediaTypes); }

bool is_image_media_type(std::string_view media_type) {
  return starts_with_ignoring_ascii_case(essence(media_type), "image/");
}

std::optional<std::string_view> image_media_type_of(std::string_view path) {
  for (const auto& [extension, media_type] : kImageExtensions) {
    if (ends_with_ignoring_ascii_case(path, extension)) return media_type;
  }
  return std::nullopt;
}

}  // namespace vesk::publication
