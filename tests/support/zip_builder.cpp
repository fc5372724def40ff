/*
 * Writes a ZIP archive into memory, with headers that can be made to disagree with the data. Each
 * entry is packed once, then its local header and data go to one string and its central header to
 * another. The directory is appended after the last file, followed by the end records. Offsets are
 * sizes of the output so far, so the archive must start at byte 0 and the order of appending
 * matters.
 */
#include "support/zip_builder.h"

#include <memory>

#include <libdeflate.h>

namespace vesk::testing {
namespace {

// This value in a 32-bit field sends the reader to the ZIP64 record for the real one.
constexpr std::uint32_t kInZip64Field = 0xFFFFFFFF;

void put(std::string& out, std::uint64_t value, int width) {
  // Lowest byte first, as ZIP wants it: 0x0102 at width 2 becomes 02 01.
  for (int i = 0; i < width; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

std::string deflated(std::string_view content) {
  const std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> compressor(
      libdeflate_alloc_compressor(1), libdeflate_free_compressor);
  // The bound covers the worst case, so the output fits; the string is then cut to what was
  // written.
  std::string out(libdeflate_deflate_compress_bound(compressor.get(), content.size()), '\0');
  out.resize(libdeflate_deflate_compress(compressor.get(), content.data(), content.size(), out.data(), out.size()));
  return out;
}

struct Packed {
  std::string data;
  std::uint16_t method = 0;
};

Packed pack(const ZipEntry& entry) {
  if (entry.packing != ZipEntry::Packing::Stored) {
    std::string data = deflated(entry.content);
    // Automatic keeps the deflated data up to a ratio of 100 to 1. A million equal bytes that
    // shrink to about 1,000 go beyond that and are stored.
    if (entry.packing == ZipEntry::Packing::Deflated || entry.content.size() <= data.size() * 100) return {data, 8};
  }
  return {entry.content, 0};
}

// From the version needed to the CRC-32, the local and the central header are the same.
std::string common_fields(const ZipEntry& entry, const Packed& packed) {
  std::string out;
  put(out, 20, 2);
  put(out, entry.flags, 2);
  // A stated method changes the header alone; the data stay packed as they were.
  put(out, entry.stated_method.value_or(packed.method), 2);
  put(out, 0x00210000, 4);  // midnight, 1 January 1980
  put(out, entry.stated_crc.value_or(libdeflate_crc32(0, entry.content.data(), entry.content.size())), 4);
  return out;
}

void append_entry(std::string& files, std::string& directory, const ZipEntry& entry, const ZipOptions& options) {
  const Packed packed = pack(entry);
  const std::string common = common_fields(entry, packed);
  const std::uint64_t size = entry.stated_size ? *entry.stated_size : entry.content.size();
  const std::uint64_t compressed = entry.stated_compressed_size ? *entry.stated_compressed_size : packed.data.size();
  // Taken before the local header is appended, since the directory must point at that header's
  // first byte.
  const std::uint64_t offset = files.size();

  files += "PK\3\4" + common;
  put(files, compressed, 4);
  put(files, size, 4);
  put(files, entry.name.size(), 2);
  put(files, entry.local_extra.size(), 2);
  files += entry.name + entry.local_extra + packed.data;

  std::string extra;
  if (options.zip64) {
    put(extra, 1, 2);
    put(extra, 24, 2);
    // The uncompressed size comes first here, while the headers put the compressed one first.
    // Three values of 8 bytes make the 24 stated above.
    for (const std::uint64_t value : {size, compressed, offset}) put(extra, value, 8);
  }
  directory += "PK\1\2";
  put(directory, 20, 2);
  directory += common;
  put(directory, options.zip64 ? kInZip64Field : compressed, 4);
  put(directory, options.zip64 ? kInZip64Field : size, 4);
  put(directory, entry.name.size(), 2);
  put(directory, extra.size(), 2);
  directory.append(10, '\0');  // comment length, disk, attributes
  put(directory, options.zip64 ? kInZip64Field : offset, 4);
  directory += entry.name + extra;
}

void append_zip64_end(std::string& out, std::size_t count, std::size_t directory_start) {
  // The record begins where the directory ends, so the difference below is the directory's size.
  const std::size_t record = out.size();
  out += "PK\6\6";
  // The bytes that follow this field: 4 for versions, 8 for disks and four values of 8.
  put(out, 44, 8);
  put(out, 0x002D002D, 4);  // versions
  put(out, 0, 8);           // disks
  for (const std::size_t value : {count, count, record - directory_start, directory_start}) put(out, value, 8);
  out += "PK\6\7";
  put(out, 0, 4);
  put(out, record, 8);
  put(out, 1, 4);
}

}  // namespace

std::vector<std::uint8_t> make_zip(const std::vector<ZipEntry>& entries, const ZipOptions& options) {
  std::string out;
  std::string directory;
  for (const ZipEntry& entry : entries) append_entry(out, directory, entry, options);

  const std::size_t directory_start = out.size();
  out += directory;
  if (options.zip64) append_zip64_end(out, entries.size(), directory_start);
  // With ZIP64 the true count stands only in the ZIP64 end record.
  const std::size_t count = options.zip64 ? 0xFFFF : entries.size();
  out += "PK\5\6";
  put(out, 0, 4);  // disks
  put(out, count, 2);
  put(out, count, 2);
  put(out, directory.size(), 4);
  put(out, options.zip64 ? kInZip64Field : directory_start, 4);
  put(out, options.comment.size(), 2);
  out += options.comment;
  return {out.begin(), out.end()};
}

}  // namespace vesk::testing
