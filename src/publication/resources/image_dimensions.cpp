/*
 * Finds the size of an image without decoding its pixels. Both entry points try the fixed headers
 * of PNG, GIF, WebP and BMP first, then walk the segments of a JPEG, then look at the root element
 * of an SVG. The JPEG walk is a template, so that it runs alike over a whole file in memory and
 * over a StreamWindow, which reads on demand and drops what the walk has passed. SVG lengths
 * become a NaturalSize first and are rounded to pixels last. Content that fits no format gives an
 * empty result, and only the stream version can return an error.
 */
#include "publication/resources/image_dimensions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "base/ascii.h"
#include "base/invariant.h"
#include "base/number.h"
#include "base/white_space.h"
#include "publication/binary_view.h"
#include "source/svg_root.h"

namespace vesk::publication {
namespace {

using namespace std::string_view_literals;
using Measured = std::optional<ImageDimensions>;

Measured measure_png(ByteSpan bytes) {
  const BinaryView file(bytes, std::endian::big);
  // The size test reaches to the end of the last field read: the height, at 20 to 23.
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
  // In the lossy format the top two bits of each field are a scaling hint and not part of the
  // size.
  constexpr std::uint32_t k14Bits = 0x3FFF;
  const BinaryView file(bytes);
  if (file.size() < 30 || !file.has_at(0, "RIFF") || !file.has_at(8, "WEBP")) return std::nullopt;
  if (file.has_at(12, "VP8 ") && file.has_at(23, "\x9D\x01\x2A")) {
    return ImageDimensions{file.u16(26) & k14Bits, file.u16(28) & k14Bits};
  }
  if (file.has_at(12, "VP8L") && file.u8(20) == 0x2F) {
    // Two 14-bit fields lie side by side, each holding the size less one. For 100 by 50 the value
    // is 99 + 49 * 16384 = 802915: the low bits give 99, the shifted ones 49.
    return ImageDimensions{(file.u32(21) & k14Bits) + 1, (file.u32(21) >> 14 & k14Bits) + 1};
  }
  // These fields also hold the size less one. The second ends at 27 + 3 = 30, which sets the
  // minimum length tested above.
  if (file.has_at(12, "VP8X")) return ImageDimensions{file.u24(24) + 1, file.u24(27) + 1};
  return std::nullopt;
}

Measured measure_bmp(ByteSpan bytes) {
  const BinaryView file(bytes);
  if (file.size() < 26 || !file.has_at(0, "BM")) return std::nullopt;
  // The cast to 32 bits recovers the sign, and the wider type lets std::abs take even -2147483648
  // without overflow.
  const std::int64_t width = static_cast<std::int32_t>(file.u32(18));
  const std::int64_t height = static_cast<std::int32_t>(file.u32(22));  // negative when the rows run top-down
  if (width <= 0 || height == 0) return std::nullopt;
  return ImageDimensions{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(std::abs(height))};
}

// Whether an APP1 segment holds an EXIF orientation that swaps width and height.
bool exif_quarter_turned(ByteSpan payload) {
  // The sv suffix keeps both zero bytes in the view; from a plain literal it would end before the
  // first.
  constexpr std::string_view kHeader = "Exif\0\0"sv;
  constexpr std::uint16_t kOrientationTag = 0x0112;
  constexpr std::uint64_t kEntrySize = 12;

  if (!as_text(payload).starts_with(kHeader)) return false;
  const ByteSpan data = payload.subspan(kHeader.size());
  const bool big_endian = as_text(data).starts_with("MM");
  const BinaryView tiff(data, big_endian ? std::endian::big : std::endian::little);
  if (tiff.size() < 8 || (!big_endian && !tiff.has_at(0, "II"))) return false;

  // TIFF offsets count from the byte order mark, which is why the EXIF header was cut off first.
  const std::uint64_t directory = tiff.u32(4);
  if (!tiff.holds(directory, 2)) return false;
  const std::uint64_t end = directory + 2 + kEntrySize * tiff.u16(directory);
  // Ten bytes reach from the tag to the end of a two-byte value at offset 8. A directory that
  // claims more entries than there are bytes ends the loop early.
  for (std::uint64_t entry = directory + 2; entry < end && tiff.holds(entry, 10); entry += kEntrySize) {
    // The first orientation entry decides. Value 6 is a quarter turn and gives true; value 3 is a
    // half turn, which leaves width and height in place.
    if (tiff.u16(entry) == kOrientationTag) return tiff.u16(entry + 8) >= 5 && tiff.u16(entry + 8) <= 8;
  }
  return false;
}

// ITU-T T.81, table B.1.
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kApp1 = 0xE1;

// A zero after 0xFF is a stuffed data byte rather than a marker, so the walk has to step over it
// like the markers that stand alone.
bool has_no_length(std::uint8_t marker) { return marker <= 0x01 || (marker >= 0xD0 && marker <= 0xD7); }
bool is_start_of_frame(std::uint8_t marker) {
  // The three excluded codes lie within the range but start no frame.
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The bytes of a whole file, as the JPEG walk reads them.
class FileBytes {
 public:
  explicit FileBytes(ByteSpan bytes) : bytes_(bytes), view_(bytes, std::endian::big) {}

  [[nodiscard]] bool holds(std::uint64_t offset, std::uint64_t length) const { return view_.holds(offset, length); }
  [[nodiscard]] ByteSpan slice(std::uint64_t offset, std::uint64_t length) const { return view_.slice(offset, length); }
  [[nodiscard]] std::optional<std::uint64_t> find_marker(std::uint64_t from) const {
    // Without a 0xFF the inner search gives npos, and searching from there gives npos again, so
    // one test covers both. For FF FF D9 the result is 2, the marker's code.
    const std::size_t at = as_text(bytes_).find_first_not_of('\xFF', as_text(bytes_).find('\xFF', from));
    if (at == std::string_view::npos) return std::nullopt;
    return at;
  }
  // There is nothing to forget in a span of the whole file; the walk calls this because a
  // StreamWindow needs it.
  void pass(std::uint64_t /*offset*/) {}

 private:
  ByteSpan bytes_;
  BinaryView view_;
};

// What a walk over a stream has read of it and not yet passed. Offsets count from the start of the stream.
class StreamWindow {
 public:
  // Keeps a reference, so the stream has to outlive the window.
  explicit StreamWindow(ByteStream& stream) : stream_(stream) {}

  // Reads on, as far as that takes, and no further.
  [[nodiscard]] bool holds(std::uint64_t offset, std::uint64_t length) {
    // Asks for the missing tail alone: with 32 bytes read, holds(30, 7) pulls 5.
    if (!within(offset, length) && offset + length > end()) pull(offset + length - end());
    return within(offset, length);
  }
  // The span points into the buffer, which a later holds, find_marker or pass may move or shift,
  // so use it up before calling those.
  [[nodiscard]] ByteSpan slice(std::uint64_t offset, std::uint64_t length) const {
    invariant(within(offset, length), "a stream is read only where it has been");
    return ByteSpan(buffer_).subspan(offset - start_, length);
  }
  // The first byte other than 0xFF after the next 0xFF at or after `from`.
  [[nodiscard]] std::optional<std::uint64_t> find_marker(std::uint64_t from) {
    // Kept apart from the buffer, so that a 0xFF at the end of one piece still counts when the
    // next one arrives.
    bool after_ff = false;
    // The end is met by equality, so `from` must not lie beyond it. The JPEG walk ensures that by
    // moving only over bytes that it holds.
    for (std::uint64_t at = from;; ++at) {
      if (at == end()) {
        // Everything before this point has been looked at, so it may go before more is read, which
        // keeps the buffer small over long gaps.
        pass(at);
        pull(kScanLength);
        if (at == end()) return std::nullopt;
      }
      const bool is_ff = buffer_[at - start_] == 0xFF;
      if (after_ff && !is_ff) return at;
      after_ff |= is_ff;
    }
  }
  // Forgets what lies before `offset`, which the walk will not read again.
  void pass(std::uint64_t offset) {
    // The subtraction is unsigned, so `offset` must not lie before start_.
    const std::uint64_t passed = std::min<std::uint64_t>(offset - start_, buffer_.size());
    // Erasing moves the rest of the buffer, so it waits until at least half can go. With 5000
    // bytes passed, a buffer of 8000 is cut and one of 12000 is not.
    if (passed < kScanLength || passed < buffer_.size() / 2) return;
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(passed));
    start_ += passed;
  }

  [[nodiscard]] std::uint64_t end() const { return start_ + buffer_.size(); }
  [[nodiscard]] const std::optional<EpubError>& failure() const { return failure_; }

 private:
  // Bytes between markers are looked through in pieces of this size.
  static constexpr std::uint64_t kScanLength = 4096;

  [[nodiscard]] bool within(std::uint64_t offset, std::uint64_t length) const {
    // The order matters: the first two tests keep the subtraction from wrapping, and subtracting
    // instead of adding avoids an overflow.
    return offset >= start_ && offset <= end() && length <= end() - offset;
  }

  void pull(std::uint64_t length) {
    // After the end or an error the stream is not read again, and the bytes already held remain
    // usable.
    if (ended_) return;
    const std::size_t kept = buffer_.size();
    buffer_.resize(kept + length);
    std::size_t filled = 0;
    while (filled < length) {
      // A read may give fewer bytes than asked for, so it is repeated until the piece is full or
      // nothing more comes.
      const auto read = stream_.read(std::span(buffer_).subspan(kept + filled));
      if (!read || *read == 0) {
        ended_ = true;
        if (!read) failure_ = read.error();
        break;
      }
      filled += *read;
    }
    buffer_.resize(kept + filled);
  }

  ByteStream& stream_;
  std::vector<std::uint8_t> buffer_;
  // The stream offset of the buffer's first byte; it grows by as much as pass erases.
  std::uint64_t start_ = 0;
  bool ended_ = false;
  std::optional<EpubError> failure_;
};

// ITU-T T.81, B.1.1.2 and table B.1: segments of a length that counts itself, some markers with none, and any number of
// 0xFF bytes before a marker.
template <typename File>
Measured measure_jpeg(File& file) {
  if (!file.holds(0, 2) || file.slice(0, 2)[0] != 0xFF || file.slice(0, 2)[1] != 0xD8) return std::nullopt;

  const auto u16 = [&](std::uint64_t offset) {
    const ByteSpan field = file.slice(offset, 2);
    return static_cast<std::uint16_t>(field[0] << 8 | field[1]);
  };
  // Only an APP1 segment ahead of the frame can set this, because the walk ends at the frame.
  bool turned = false;
  for (std::uint64_t at = 2;;) {
    file.pass(at);
    const auto marker_at = file.find_marker(at);
    // Three bytes are the marker's code and the length field after it, so both can be read below
    // without another test.
    if (!marker_at || !file.holds(*marker_at, 3)) return std::nullopt;
    at = *marker_at;
    const std::uint8_t marker = file.slice(at++, 1)[0];
    if (has_no_length(marker)) continue;

    const std::uint16_t length = u16(at);
    // A scan or the end before any frame means that no size will follow. A length under 2 could
    // not even count its own field.
    if (marker == kEndOfImage || marker == kStartOfScan || length < 2) return std::nullopt;
    if (is_start_of_frame(marker)) {
      // Seven bytes hold the length, the precision, the rows and the columns. From 00 11 08 02 58
      // 03 20 come 600 rows and 800 columns, so 800 by 600, or 600 by 800 when turned.
      if (length < 7 || !file.holds(at, 7)) return std::nullopt;
      const std::uint16_t rows = u16(at + 3);
      const std::uint16_t columns = u16(at + 5);
      return turned ? ImageDimensions{rows, columns} : ImageDimensions{columns, rows};
    }
    if (!file.holds(at, length)) return std::nullopt;
    // The payload starts after the two length bytes. Once the flag is set, later APP1 segments
    // cannot clear it.
    if (marker == kApp1 && !turned) turned = exif_quarter_turned(file.slice(at, length).subspan(2));
    at += length;
  }
}

// Enough for every header but a JPEG's.
constexpr std::uint64_t kHeaderLength = 32;

Measured measure_header(ByteSpan bytes) {
  // No two of these signatures can fit the same bytes, so the order does not affect the result.
  for (const auto measure : {measure_png, measure_gif, measure_webp, measure_bmp}) {
    if (const Measured dimensions = measure(bytes)) return dimensions;
  }
  return std::nullopt;
}

// CSS's absolute units in px, and a bare number, which SVG reads as px.
std::optional<double> absolute_length(std::string_view text) {
  constexpr std::array<std::pair<std::string_view, double>, 7> kUnits{
      {{"px", 1}, {"in", 96}, {"cm", 96 / 2.54}, {"mm", 96 / 25.4}, {"q", 96 / 101.6}, {"pt", 96.0 / 72}, {"pc", 16}}};
  text = trim_ascii_whitespace(text);
  double scale = 1;
  for (const auto& [unit, px] : kUnits) {
    // The text must be longer than the unit, so that something is left for the number. "12pt"
    // leaves 12 and gives 12 * 96 / 72 = 16.
    if (text.size() > unit.size() && equals_ignoring_ascii_case(text.substr(text.size() - unit.size()), unit)) {
      text.remove_suffix(unit.size());
      scale = px;
      break;
    }
  }
  const std::optional<double> number = parse_double(text);
  if (!number || !std::isfinite(*number) || *number < 0) return std::nullopt;
  return *number * scale;
}

std::optional<double> view_box_ratio(std::string_view view_box) {
  std::vector<double> numbers;
  for (const std::string_view word : split_white_space(view_box)) {
    for (const std::string_view piece : split(word, ',')) {
      // A comma next to white space leaves an empty piece, as in "0, 0, 300, 150", whose ratio is
      // 300 / 150 = 2.
      if (piece.empty()) continue;
      const std::optional<double> number = parse_double(piece);
      if (!number || !std::isfinite(*number)) return std::nullopt;
      numbers.push_back(*number);
    }
  }
  if (numbers.size() != 4 || !(numbers[2] > 0) || !(numbers[3] > 0)) return std::nullopt;
  return numbers[2] / numbers[3];
}

Measured measure_svg(const std::optional<source::SvgRootAttributes>& root) {
  if (!root) return std::nullopt;
  return default_sized(svg_natural_size(root->width, root->height, root->view_box));
}

// A file of which this many bytes have been read is handed on to the SVG reader in pieces of that size.
constexpr std::uint64_t kSvgPiece = 4096;

// Nothing is passed here, so a window keeps all that was read until the reader has seen enough.
template <typename File>
Measured measure_svg_stream(File& file) {
  source::SvgRootReader reader;
  for (std::uint64_t at = 0;; at += kSvgPiece) {
    const bool whole = file.holds(at, kSvgPiece);
    // A file of 5000 bytes is fed as 4096 and then 904, the latter marked as last. One of exactly
    // 4096 gets an empty last piece.
    const std::uint64_t length = whole ? kSvgPiece : file.end() - std::min(at, file.end());
    if (!reader.feed(as_text(length > 0 ? file.slice(at, length) : ByteSpan()), !whole)) break;
  }
  return measure_svg(reader.root());
}

}  // namespace

NaturalSize svg_natural_size(std::optional<std::string_view> width, std::optional<std::string_view> height,
                             std::optional<std::string_view> view_box) {
  NaturalSize natural;
  if (width) natural.width = absolute_length(*width);
  if (height) natural.height = absolute_length(*height);
  // An empty optional compares as less than any number, so this demands that both are present and
  // positive. A zero side leaves the ratio to the view box.
  if (natural.width > 0 && natural.height > 0) {
    natural.ratio = *natural.width / *natural.height;
  } else if (view_box) {
    natural.ratio = view_box_ratio(*view_box);
  }
  return natural;
}

ImageDimensions default_sized(const NaturalSize& natural) {
  constexpr double kDefaultWidth = 300;
  constexpr double kDefaultHeight = 150;
  double width = kDefaultWidth;
  double height = kDefaultHeight;
  if (natural.width && natural.height) {
    width = *natural.width;
    height = *natural.height;
  } else if (natural.width) {
    width = *natural.width;
    // A width of 600 with a ratio of 2 gives a height of 300; without a ratio the height is 150.
    height = natural.ratio ? width / *natural.ratio : kDefaultHeight;
  } else if (natural.height) {
    height = *natural.height;
    width = natural.ratio ? height * *natural.ratio : kDefaultWidth;
  } else if (natural.ratio) {
    // As large as fits into the default object size.
    width = std::fmin(kDefaultWidth, kDefaultHeight * *natural.ratio);
    // A ratio of 1 gives 150 by 150, and a ratio of 4 gives 300 by 75.
    height = width / *natural.ratio;
  }
  const auto pixels = [](double side) {
    // Clamping comes before the cast, since converting a double that is out of range for the
    // integer is undefined.
    return static_cast<std::uint32_t>(std::clamp(std::round(side), 0.0, double{UINT32_MAX}));
  };
  return {pixels(width), pixels(height), natural};
}

std::optional<ImageDimensions> detect_image_dimensions(std::span<const std::uint8_t> bytes) {
  if (const Measured dimensions = measure_header(bytes.first(std::min<std::size_t>(bytes.size(), kHeaderLength)))) {
    return dimensions;
  }
  FileBytes file(bytes);
  if (const Measured dimensions = measure_jpeg(file)) return dimensions;
  return measure_svg(source::read_svg_root(as_text(bytes)));
}

EpubResult<std::optional<ImageDimensions>> detect_image_dimensions(ByteStream& stream) {
  StreamWindow window(stream);
  // Called for its reading alone: a shorter file is measured by whatever bytes it has.
  std::ignore = window.holds(0, kHeaderLength);
  const ByteSpan header = window.slice(0, std::min(window.end(), kHeaderLength));
  // Settled while the header is still in place, as the JPEG walk may move the buffer and drop its
  // first bytes.
  const bool jpeg = as_text(header).starts_with("\xFF\xD8");
  Measured dimensions = measure_header(header);
  if (!dimensions && jpeg) dimensions = measure_jpeg(window);
  // The JPEG walk forgets what it has passed; any other file is still there from its first byte.
  if (!dimensions && !jpeg && !window.failure()) dimensions = measure_svg_stream(window);
  // A read error matters only when no size was found in the bytes before it.
  if (!dimensions && window.failure()) return std::unexpected(*window.failure());
  return dimensions;
}

}  // namespace vesk::publication
