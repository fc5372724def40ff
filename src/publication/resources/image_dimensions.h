#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "publication/byte_stream.h"
#include "publication/epub_error.h"

namespace vesk::publication {

// An image's size in pixels as it is shown, that is, after a JPEG's EXIF orientation.
struct ImageDimensions {
  std::uint32_t width = 0;
  std::uint32_t height = 0;

  bool operator==(const ImageDimensions&) const = default;
};

// Reads the size from the header of a PNG, GIF, WebP, BMP or JPEG file, of which `bytes` may be only the beginning.
[[nodiscard]] std::optional<ImageDimensions> detect_image_dimensions(std::span<const std::uint8_t> bytes);

// The same, from a stream of the file, of which it reads only what measuring needs: a header of 32 bytes, or a JPEG's
// segments up to its frame header. Fails only when the stream does.
[[nodiscard]] EpubResult<std::optional<ImageDimensions>> detect_image_dimensions(ByteStream& stream);

}  // namespace vesk::publication
