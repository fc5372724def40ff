#include "text/web_font.h"

#include <woff2/decode.h>
#include <woff2/output.h>
#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/arithmetic.h"
#include "text/font_table.h"
#include "text/woff2_check.h"

namespace vesk::text {
namespace {

// The archive's bounds on what it inflates, so that a font unpacked from a book costs no more memory than one stored
// in it as it is.
constexpr std::size_t kLargestFont = 128 * 1024 * 1024;
constexpr std::size_t kMostGrowth = 200;

std::size_t largest_unpacked(ByteSpan file) { return std::min(kLargestFont, file.size() * kMostGrowth); }

constexpr std::string_view kWoffSignature = "wOFF";
constexpr std::string_view kWoff2Signature = "wOF2";

// WOFF 1.0 §3 and §4.
constexpr std::size_t kWoffHeaderSize = 44;
constexpr std::size_t kWoffEntrySize = 20;
constexpr std::size_t kSfntHeaderSize = 12;
constexpr std::size_t kSfntRecordSize = 16;

struct WoffTable {
  std::uint32_t tag;
  std::uint32_t offset;
  std::uint32_t compressed_length;
  std::uint32_t length;
  std::uint32_t checksum;
};

std::size_t padded(std::size_t length) { return (length + 3) & ~std::size_t{3}; }

void put_u16(Bytes& out, std::size_t at, std::uint32_t value) {
  out[at] = static_cast<std::uint8_t>(value >> 8);
  out[at + 1] = static_cast<std::uint8_t>(value);
}

void put_u32(Bytes& out, std::size_t at, std::uint32_t value) {
  put_u16(out, at, value >> 16);
  put_u16(out, at + 2, value & 0xFFFF);
}

// The header of the OpenType file, with a search range that matches its count (OpenType's table directory).
void put_sfnt_header(Bytes& out, std::uint32_t flavor, std::uint16_t count) {
  std::uint16_t power = 1;
  std::uint16_t log = 0;
  while (power * 2 <= count) {
    power *= 2;
    ++log;
  }
  put_u32(out, 0, flavor);
  put_u16(out, 4, count);
  put_u16(out, 6, power * 16);
  put_u16(out, 8, log);
  put_u16(out, 10, count * 16 - power * 16);
}

// A table is stored as it is when it would not shrink, and compressed with zlib otherwise.
bool unpack_table(ByteSpan file, const WoffTable& table, std::uint8_t* out) {
  if (table.offset > file.size() || table.compressed_length > file.size() - table.offset) return false;
  const ByteSpan packed = file.subspan(table.offset, table.compressed_length);
  if (table.compressed_length == table.length) {
    std::ranges::copy(packed, out);
    return true;
  }
  if (table.compressed_length > table.length) return false;
  uLongf length = table.length;
  return uncompress(out, &length, packed.data(), saturating_cast<uLong>(packed.size())) == Z_OK &&
         length == table.length;
}

SharedBytes unpack_woff(ByteSpan file) {
  const FontTable header(file);
  const std::uint16_t count = header.u16(12);
  if (!header.holds(kWoffHeaderSize + count * kWoffEntrySize) || header.u32(8) != file.size() || count == 0) {
    return nullptr;
  }
  std::vector<WoffTable> tables(count);
  std::size_t length = kSfntHeaderSize + count * kSfntRecordSize;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = kWoffHeaderSize + i * kWoffEntrySize;
    tables[i] = {header.u32(at), header.u32(at + 4), header.u32(at + 8), header.u32(at + 12), header.u32(at + 16)};
    length += padded(tables[i].length);
    if (length > largest_unpacked(file)) return nullptr;
  }
  Bytes out(length);
  put_sfnt_header(out, header.u32(4), count);
  std::size_t at = kSfntHeaderSize + count * kSfntRecordSize;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t record = kSfntHeaderSize + i * kSfntRecordSize;
    put_u32(out, record, tables[i].tag);
    put_u32(out, record + 4, tables[i].checksum);
    put_u32(out, record + 8, static_cast<std::uint32_t>(at));
    put_u32(out, record + 12, tables[i].length);
    if (!unpack_table(file, tables[i], out.data() + at)) return nullptr;
    at += padded(tables[i].length);
  }
  return share(std::move(out));
}

// The decoder reports some kinds of damage on the standard error stream, which belongs to the host: those are caught
// before it is called.
SharedBytes unpack_woff2(ByteSpan file) {
  if (!is_sound_woff2(file, largest_unpacked(file))) return nullptr;
  std::string out;
  woff2::WOFF2StringOut sink(&out);
  sink.SetMaxSize(largest_unpacked(file));
  if (!woff2::ConvertWOFF2ToTTF(file.data(), file.size(), &sink)) return nullptr;
  out.resize(sink.Size());
  return share(to_bytes(out));
}

}  // namespace

SharedBytes unpack_web_font(const SharedBytes& file) {
  if (!file) return nullptr;
  const std::string_view text = as_text(*file);
  if (text.starts_with(kWoffSignature)) return unpack_woff(*file);
  if (text.starts_with(kWoff2Signature)) return unpack_woff2(*file);
  return file;
}

}  // namespace vesk::text
