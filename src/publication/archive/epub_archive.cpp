/*
 * Opens a ZIP archive held in memory and hands out its entries whole, as streams or as checked
 * text. Opening validates the central directory, then decodes and indexes the entry names, so that
 * later calls work by index or look a path up first. Whole reads and streams alike go through
 * `compressed_data`, which checks an entry and locates its bytes. A whole read then unpacks into a
 * buffer of the declared size and checks the CRC-32, which a stream leaves out.
 */
#include "publication/archive/epub_archive.h"

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

#include <fmt/core.h>
#include <libdeflate.h>

#include "base/debug_form.h"
#include "base/invariant.h"
#include "base/result.h"
#include "base/utf8.h"
#include "publication/archive/entry_name.h"
#include "publication/binary_view.h"
#include "publication/resources/paths.h"

namespace vesk::publication {
namespace {

constexpr std::string_view kLocalHeaderSignature = "PK\3\4";
constexpr std::uint64_t kLocalHeaderSize = 30;
constexpr std::uint16_t kEncryptedFlag = 1;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;

auto read_error(std::string_view path, std::string_view why) {
  return epub_error(fmt::format("Failed to read EPUB entry {}: {}", quoted(path), why));
}

enum class Unpacked : std::uint8_t { Exactly, WrongLength, Corrupt };

// The output must already have the declared size, since that is what the length is judged against.
// An empty deflated entry takes the stored path, and passes only when its declared size is 0 too.
Unpacked unpack(std::uint16_t method, ByteSpan data, std::span<std::uint8_t> output) {
  // Some archivers call an empty file deflated, and write no stream for it.
  if (method == kStored || data.empty()) {
    if (data.size() != output.size()) return Unpacked::WrongLength;
    std::ranges::copy(data, output.begin());
    return Unpacked::Exactly;
  }
  const std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater(
      libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
  if (!inflater) throw std::bad_alloc();
  // With a null pointer for the actual length, libdeflate succeeds only when the stream fills the
  // output exactly: 90 bytes for a buffer of 100 are a short output, hence `WrongLength`.
  const libdeflate_result result =
      libdeflate_deflate_decompress(inflater.get(), data.data(), data.size(), output.data(), output.size(), nullptr);
  if (result == LIBDEFLATE_SUCCESS) return Unpacked::Exactly;
  return result == LIBDEFLATE_BAD_DATA ? Unpacked::Corrupt : Unpacked::WrongLength;
}

}  // namespace

EpubResult<EpubArchive> EpubArchive::open(Bytes bytes) {
  EpubArchive archive;
  archive.bytes_ = std::move(bytes);
  VESK_ASSIGN(archive.entries_, preflight::validate(archive.bytes_));

  // The index is keyed by views of these strings, and a short string keeps its characters inside
  // itself. Reserving keeps `names_` from growing in the loop, which would move the strings and
  // leave the views dangling.
  archive.names_.reserve(archive.entries_.size());
  archive.index_by_name_.reserve(archive.entries_.size());
  for (const preflight::DirectoryEntry& entry : archive.entries_) {
    const std::size_t index = archive.names_.size();
    const std::string& name = archive.names_.emplace_back(decode_entry_name(entry.raw_name));
    // Raw names that differ can still decode to the same name, which the preflight's check of raw
    // names lets through.
    if (!archive.index_by_name_.emplace(name, index).second) return epub_error("Duplicate decoded EPUB ZIP entry path");
  }
  return archive;
}

const std::string& EpubArchive::entry_name(std::size_t index) const { return checked_at(names_, index); }

std::optional<std::uint64_t> EpubArchive::entry_size(std::size_t index) const {
  if (!compressed_data(index)) return std::nullopt;
  return entries_[index].size;
}

std::optional<std::size_t> EpubArchive::find_entry(std::string_view path) const {
  auto found = index_by_name_.find(path);
  // The literal path goes first, so an entry really named `a%20b` wins over one named `a b`.
  if (found == index_by_name_.end() && path.contains('%')) {
    if (const auto decoded = percent_decode_utf8(path)) found = index_by_name_.find(join_zip_path("", *decoded));
  }
  if (found == index_by_name_.end()) return std::nullopt;
  return found->second;
}

EpubResult<std::size_t> EpubArchive::resolve_entry_index(std::string_view path) const {
  if (const auto index = find_entry(path)) return *index;
  // Decoded again only to choose the message: a path that decodes is missing, one that does not
  // has a bad escape.
  if (percent_decode_utf8(path)) return read_error(path, "specified file not found in archive");
  return epub_error(fmt::format("Invalid percent escape in EPUB entry path: {}", quoted(path)));
}

EpubResult<ByteSpan> EpubArchive::compressed_data(std::size_t index) const {
  const preflight::DirectoryEntry& entry = checked_at(entries_, index);
  const std::string& name = names_[index];
  if ((entry.flags & kEncryptedFlag) != 0) return read_error(name, "entry is encrypted");
  if (entry.method != kStored && entry.method != kDeflated) return read_error(name, "unsupported compression method");

  const BinaryView zip(bytes_);
  // The local header gives only its signature and two lengths; flags, method and sizes come from
  // the directory. At offset 100, with a name of 8 bytes and an extra field of 4, the data starts
  // at 100 + 30 + 8 + 4 = 142.
  const std::uint64_t header = entry.local_header_offset;
  if (!zip.holds(header, kLocalHeaderSize) || !zip.has_at(header, kLocalHeaderSignature)) {
    return read_error(name, "invalid local file header");
  }
  // The local name and extra field need not be as long as the directory's.
  const std::uint64_t start = header + kLocalHeaderSize + zip.u16(header + 26) + zip.u16(header + 28);
  if (!zip.holds(start, entry.compressed_size)) return read_error(name, "entry data is truncated");
  return zip.slice(start, entry.compressed_size);
}

template <typename Buffer>
EpubResult<Buffer> EpubArchive::read(std::size_t index) const {
  VESK_TRY(data, compressed_data(index));
  const preflight::DirectoryEntry& entry = entries_[index];
  const std::string& name = names_[index];

  Buffer content;
  // A failure to allocate the content becomes an error; one inside `unpack` still throws.
  try {
    content.resize(entry.size);
  } catch (const std::bad_alloc&) {
    return epub_error(fmt::format("Failed to reserve memory for EPUB entry {} ({} bytes)", quoted(name), entry.size));
  }
  const Unpacked unpacked =
      unpack(entry.method, data, {reinterpret_cast<std::uint8_t*>(content.data()), content.size()});
  if (unpacked == Unpacked::Corrupt) return read_error(name, "corrupt deflate stream");
  if (unpacked == Unpacked::WrongLength) {
    return epub_error(fmt::format("EPUB entry {} decoded length does not match its ZIP metadata", quoted(name)));
  }
  if (libdeflate_crc32(0, content.data(), content.size()) != entry.crc32) return read_error(name, "invalid checksum");
  return content;
}

EpubResult<Bytes> EpubArchive::read_bytes(std::size_t index) const { return read<Bytes>(index); }

EpubResult<EntryStream> EpubArchive::open_stream(std::size_t index) const {
  VESK_TRY(data, compressed_data(index));
  const preflight::DirectoryEntry& entry = entries_[index];
  // `compressed_data` has refused other methods, so what is not stored is deflated. The stream
  // reads from this archive's bytes, which must outlive it.
  const auto method = entry.method == kStored ? EntryStream::Method::Stored : EntryStream::Method::Deflated;
  return EntryStream(method, data, entry.size, names_[index]);
}

EpubResult<std::optional<ImageDimensions>> EpubArchive::inspect_image(std::size_t index) const {
  VESK_TRY(stream, open_stream(index));
  return detect_image_dimensions(stream);
}

EpubResult<std::string> EpubArchive::read_text(std::size_t index) const {
  VESK_TRY(text, read<std::string>(index));
  if (const auto valid = validate_utf8(text); !valid) {
    return epub_error(
        fmt::format("EPUB entry {} is not valid UTF-8: {}", quoted(names_[index]), valid.error().message()));
  }
  return std::move(text);
}

EpubResult<std::string> EpubArchive::read_markup(std::size_t index) const { return read<std::string>(index); }

EpubResult<std::string> EpubArchive::read_text(std::string_view path) const {
  VESK_TRY(index, resolve_entry_index(path));
  return read_text(index);
}

}  // namespace vesk::publication
