#include "text/woff2_check.h"

#include <brotli/decode.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "text/font_table.h"

namespace vesk::text {
namespace {

// The file's header, then its table directory (WOFF 2.0 §4 and §5).
constexpr std::size_t kHeaderSize = 48;
constexpr std::uint32_t kCollectionFlavor = 0x74746366;  // "ttcf"
constexpr std::uint8_t kExplicitTag = 63;
constexpr std::uint8_t kHmtx = 3;
constexpr std::uint8_t kGlyf = 10;
constexpr std::uint8_t kLoca = 11;
// No font packs this well; a file that claims to is refused.
constexpr std::uint64_t kMostPlausibleRatio = 100;

struct Woff2Table {
  std::uint8_t known_tag = kExplicitTag;  // the index of a known tag, or `kExplicitTag`
  bool transformed = false;
  std::uint64_t stream_offset = 0;  // within the unpacked stream
  std::uint64_t stream_length = 0;
};

// Reads forward through the directory; every read fails past the end.
class Reader {
 public:
  explicit Reader(ByteSpan bytes, std::size_t at) : bytes_(bytes), at_(at) {}

  std::size_t at() const { return at_; }
  std::optional<std::uint8_t> u8() {
    if (at_ >= bytes_.size()) return std::nullopt;
    return bytes_[at_++];
  }
  std::optional<std::uint16_t> u16() {
    const auto high = u8();
    const auto low = u8();
    if (!high || !low) return std::nullopt;
    return static_cast<std::uint16_t>(*high << 8 | *low);
  }
  std::optional<std::uint32_t> u32() {
    const auto high = u16();
    const auto low = u16();
    if (!high || !low) return std::nullopt;
    return std::uint32_t{*high} << 16 | *low;
  }
  // A number of up to five bytes, seven bits each, without leading zeros, that fits in 32 bits.
  std::optional<std::uint32_t> base128() {
    std::uint32_t value = 0;
    for (int i = 0; i < 5; ++i) {
      const auto byte = u8();
      if (!byte || (i == 0 && *byte == 0x80) || (value & 0xFE00'0000) != 0) return std::nullopt;
      value = value << 7 | (*byte & 0x7F);
      if ((*byte & 0x80) == 0) return value;
    }
    return std::nullopt;
  }
  // A 16-bit number in one to three bytes.
  std::optional<std::uint16_t> u16_255() {
    const auto code = u8();
    if (!code) return std::nullopt;
    if (*code == 253) return u16();
    const auto next = [&](int base) -> std::optional<std::uint16_t> {
      const auto byte = u8();
      return byte ? std::optional(static_cast<std::uint16_t>(base + *byte)) : std::nullopt;
    };
    if (*code == 255) return next(253);
    if (*code == 254) return next(253 * 2);
    return *code;
  }

 private:
  ByteSpan bytes_;
  std::size_t at_;
};

std::optional<std::vector<Woff2Table>> read_directory(Reader& reader, std::uint16_t count) {
  std::vector<Woff2Table> tables(count);
  std::uint64_t offset = 0;
  for (Woff2Table& table : tables) {
    const auto flags = reader.u8();
    if (!flags) return std::nullopt;
    table.known_tag = *flags & 0x3F;
    if (table.known_tag == kExplicitTag && !reader.u32()) return std::nullopt;
    const int version = *flags >> 6;
    const bool glyph_data = table.known_tag == kGlyf || table.known_tag == kLoca;
    table.transformed = glyph_data ? version == 0 : version != 0;
    const auto length = reader.base128();
    if (!length) return std::nullopt;
    table.stream_length = *length;
    if (table.transformed) {
      const auto transformed = reader.base128();
      if (!transformed) return std::nullopt;
      table.stream_length = *transformed;
    }
    table.stream_offset = offset;
    offset += table.stream_length;
  }
  return tables;
}

// A font has both of glyf and loca or neither, packed alike, and in a collection loca comes right after glyf.
bool has_sound_glyph_tables(const std::vector<Woff2Table>& tables, const std::vector<std::uint16_t>& font) {
  const auto position = [&](std::uint8_t tag) {
    return std::ranges::find_if(font, [&](std::uint16_t index) { return tables[index].known_tag == tag; });
  };
  const auto glyf = position(kGlyf);
  const auto loca = position(kLoca);
  if ((glyf == font.end()) != (loca == font.end())) return false;
  if (glyf == font.end()) return true;
  return tables[*glyf].transformed == tables[*loca].transformed && loca == glyf + 1;
}

// The flags of a packed hmtx table leave their upper six bits clear.
bool has_sound_hmtx(ByteSpan table) { return !table.empty() && (table[0] & 0xFC) == 0; }

// A glyph without contours has no bounding box of its own.
bool has_sound_glyf(ByteSpan table) {
  const FontTable glyf(table);
  constexpr std::size_t kStreamsAt = 36;
  if (!glyf.holds(kStreamsAt)) return false;
  const std::uint16_t glyph_count = glyf.u16(4);
  std::uint64_t bbox_at = kStreamsAt;
  for (int stream = 0; stream < 5; ++stream) bbox_at += glyf.u32(8 + stream * 4);
  const std::uint64_t bitmap_size = ((std::uint64_t{glyph_count} + 31) >> 5) << 2;
  if (!glyf.holds(kStreamsAt + std::uint64_t{glyph_count} * 2) || bbox_at + bitmap_size > table.size()) return false;
  for (std::size_t glyph = 0; glyph < glyph_count; ++glyph) {
    const bool has_box = (table[bbox_at + (glyph >> 3)] & (0x80 >> (glyph & 7))) != 0;
    if (has_box && glyf.i16(kStreamsAt + glyph * 2) == 0) return false;
  }
  return true;
}

}  // namespace

bool is_sound_woff2(ByteSpan file, std::size_t largest_unpacked) {
  const FontTable header(file);
  const std::uint16_t count = header.u16(12);
  if (!header.holds(kHeaderSize) || header.u32(8) != file.size() || count == 0) return false;

  Reader reader(file, kHeaderSize);
  auto tables = read_directory(reader, count);
  if (!tables) return false;
  std::vector<std::vector<std::uint16_t>> fonts;
  if (header.u32(4) == kCollectionFlavor) {
    const auto version = reader.u32();
    const auto font_count = reader.u16_255();
    if (!version || !font_count || *font_count == 0) return false;
    for (std::uint16_t font = 0; font < *font_count; ++font) {
      const auto table_count = reader.u16_255();
      if (!table_count || !reader.u32()) return false;
      std::vector<std::uint16_t>& indices = fonts.emplace_back();
      for (std::uint16_t i = 0; i < *table_count; ++i) {
        const auto index = reader.u16_255();
        if (!index || *index >= count) return false;
        indices.push_back(*index);
      }
    }
  } else {
    std::vector<std::uint16_t>& all = fonts.emplace_back(count);
    for (std::uint16_t i = 0; i < count; ++i) all[i] = i;
  }
  if (!std::ranges::all_of(fonts, [&](const auto& font) { return has_sound_glyph_tables(*tables, font); })) {
    return false;
  }

  const std::uint64_t packed_at = reader.at();
  const std::uint64_t packed_length = header.u32(20);
  const std::uint64_t unpacked_length = tables->back().stream_offset + tables->back().stream_length;
  // The packed stream is padded to a multiple of four bytes, and the padding must be in the file too.
  if (((packed_at + packed_length + 3) & ~std::uint64_t{3}) > file.size() ||
      unpacked_length > kMostPlausibleRatio * file.size() || unpacked_length > largest_unpacked) {
    return false;
  }

  // The packed tables are unpacked once here to look into those whose damage the decoder would otherwise report.
  const auto looked_into = [](const Woff2Table& table) {
    return table.transformed && (table.known_tag == kHmtx || table.known_tag == kGlyf);
  };
  if (std::ranges::none_of(*tables, looked_into)) return true;
  std::string unpacked(unpacked_length, '\0');
  std::size_t length = unpacked.size();
  if (BrotliDecoderDecompress(packed_length, file.data() + packed_at, &length,
                              reinterpret_cast<std::uint8_t*>(unpacked.data())) != BROTLI_DECODER_RESULT_SUCCESS ||
      length != unpacked.size()) {
    return false;
  }
  const ByteSpan stream(reinterpret_cast<const std::uint8_t*>(unpacked.data()), unpacked.size());
  return std::ranges::all_of(*tables, [&](const Woff2Table& table) {
    if (!looked_into(table)) return true;
    const ByteSpan bytes = stream.subspan(table.stream_offset, table.stream_length);
    return table.known_tag == kHmtx ? has_sound_hmtx(bytes) : has_sound_glyf(bytes);
  });
}

}  // namespace vesk::text
