#include "publication/resources/image_dimensions.h"

#include <cstdlib>
#include <string_view>

#include "publication/binary_view.h"

namespace vesk::publication {
namespace {

using namespace std::string_view_literals;
using Measured = std::optional<ImageDimensions>;

Measured measure_png(ByteSpan bytes) {
  const BinaryView file(bytes, std::endian::big);
  if (file.size() < 24 || !file.has_at(0, "\x89PNG\r\n\x1A\n") || !file.has_at(12, "IHDR")) return std::nullopt;
  return ImageDimensions{file.u32(16), file.u32(20)};
}

Measured measure_gif(ByteSpan bytes) {
  const BinaryView file(bytes);
  if (file.size() < 10 || (!file.has_at(0, "GIF89a") && !file.has_at(0, "GIF87a"))) return std::nullopt;
  return ImageDimensions{file.u16(6), file.u16(8)};
}

// RFC 9649: a lossy, a lossless or an extended file.
Measured measure_webp(ByteSpan bytes) {
  constexpr std::uint32_t k14Bits = 0x3FFF;
  const BinaryView file(bytes);
  if (file.size() < 30 || !file.has_at(0, "RIFF") || !file.has_at(8, "WEBP")) return std::nullopt;
  if (file.has_at(12, "VP8 ") && file.has_at(23, "\x9D\x01\x2A")) {
    return ImageDimensions{file.u16(26) & k14Bits, file.u16(28) & k14Bits};
  }
  if (file.has_at(12, "VP8L") && file.u8(20) == 0x2F) {
    return ImageDimensions{(file.u32(21) & k14Bits) + 1, (file.u32(21) >> 14 & k14Bits) + 1};
  }
  if (file.has_at(12, "VP8X")) return ImageDimensions{file.u24(24) + 1, file.u24(27) + 1};
  return std::nullopt;
}

Measured measure_bmp(ByteSpan bytes) {
  const BinaryView file(bytes);
  if (file.size() < 26 || !file.has_at(0, "BM")) return std::nullopt;
  const std::int64_t width = static_cast<std::int32_t>(file.u32(18));
  const std::int64_t height = static_cast<std::int32_t>(file.u32(22));  // negative when the rows run top-down
  if (width <= 0 || height == 0) return std::nullopt;
  return ImageDimensions{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(std::abs(height))};
}

// Whether an APP1 segment holds an EXIF orientation that swaps width and height.
bool exif_quarter_turned(ByteSpan payload) {
  constexpr std::string_view kHeader = "Exif\0\0"sv;
  constexpr std::uint16_t kOrientationTag = 0x0112;
  constexpr std::uint64_t kEntrySize = 12;

  if (!as_text(payload).starts_with(kHeader)) return false;
  const ByteSpan data = payload.subspan(kHeader.size());
  const bool big_endian = as_text(data).starts_with("MM");
  const BinaryView tiff(data, big_endian ? std::endian::big : std::endian::little);
  if (tiff.size() < 8 || (!big_endian && !tiff.has_at(0, "II"))) return false;

  const std::uint64_t directory = tiff.u32(4);
  if (!tiff.holds(directory, 2)) return false;
  const std::uint64_t end = directory + 2 + kEntrySize * tiff.u16(directory);
  for (std::uint64_t entry = directory + 2; entry < end && tiff.holds(entry, 10); entry += kEntrySize) {
    if (tiff.u16(entry) == kOrientationTag) return tiff.u16(entry + 8) >= 5 && tiff.u16(entry + 8) <= 8;
  }
  return false;
}

// ITU-T T.81, table B.1.
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kApp1 = 0xE1;

bool has_no_length(std::uint8_t marker) { return marker <= 0x01 || (marker >= 0xD0 && marker <= 0xD7); }
bool is_start_of_frame(std::uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

Measured measure_jpeg(ByteSpan bytes) {
  const BinaryView file(bytes, std::endian::big);
  if (!file.has_at(0, "\xFF\xD8")) return std::nullopt;

  bool turned = false;
  for (std::size_t at = 2;;) {
    at = as_text(bytes).find_first_not_of('\xFF', as_text(bytes).find('\xFF', at));
    if (!file.holds(at, 3)) return std::nullopt;
    const std::uint8_t marker = file.u8(at++);
    if (has_no_length(marker)) continue;

    const std::uint16_t length = file.u16(at);
    if (marker == kEndOfImage || marker == kStartOfScan || length < 2) return std::nullopt;
    if (is_start_of_frame(marker)) {
      if (length < 7 || !file.holds(at, 7)) return std::nullopt;
      const std::uint16_t rows = file.u16(at + 3);
      const std::uint16_t columns = file.u16(at + 5);
      return turned ? ImageDimensions{rows, columns} : ImageDimensions{columns, rows};
    }
    if (!file.holds(at, length)) return std::nullopt;
    if (marker == kApp1 && !turned) turned = exif_quarter_turned(file.slice(at, length).subspan(2));
    at += length;
  }
}

}  // namespace

std::optional<ImageDimensions> detect_image_dimensions(std::span<const std::uint8_t> bytes) {
  for (const auto measure : {measure_png, measure_gif, measure_webp, measure_bmp, measure_jpeg}) {
    if (const Measured dimensions = measure(bytes)) return dimensions;
  }
  return std::nullopt;
}

}  // namespace vesk::publication
