#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "publication/byte_stream.h"
#include "publication/epub_error.h"

namespace vesk::publication {

// What an SVG picture says of its own size, in CSS px. It may give either side or neither, and a ratio or none.
struct NaturalSize {
  std::optional<double> width;
  std::optional<double> height;
  std::optional<double> ratio;  // width over height

  bool operator==(const NaturalSize&) const = default;
};

// An image's size in pixels as it is shown, that is, after a JPEG's EXIF orientation. An SVG picture has a natural
// size as well, and its pixels are the size that CSS gives it where nothing else sizes it, rounded.
struct ImageDimensions {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::optional<NaturalSize> natural;

  bool operator==(const ImageDimensions&) const = default;
};

// The natural size that the attributes of an SVG file's root element give, by their absolute units and viewBox.
[[nodiscard]] NaturalSize svg_natural_size(std::optional<std::string_view> width,
                                           std::optional<std::string_view> height,
                                           std::optional<std::string_view> view_box);

// The size of a picture of that natural size in a box that nothing sizes: CSS's default object size, 300 by 150 px,
// where a side is missing.
[[nodiscard]] ImageDimensions default_sized(const NaturalSize& natural);

// Reads the size from the header of a PNG, GIF, WebP, BMP or JPEG file, of which `bytes` may be only the beginning,
// or from the root element of an SVG file.
[[nodiscard]] std::optional<ImageDimensions> detect_image_dimensions(std::span<const std::uint8_t> bytes);

// The same, from a stream of the file, of which it reads only what measuring needs: a header of 32 bytes, or a JPEG's
// segments up to its frame header, or an SVG file up to its root's start tag. Fails only when the stream does.
[[nodiscard]] EpubResult<std::optional<ImageDimensions>> detect_image_dimensions(ByteStream& stream);

}  // namespace vesk::publication
