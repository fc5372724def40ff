/*
 * Checks the central directory of a ZIP archive and turns it into a list of entries, without
 * unpacking anything. The end record is found first, from the back of the archive; it leads to the
 * directory, directly or through the ZIP64 records, and the file headers are then read one after
 * another. Bytes prepended to the archive shift what the stated offsets point to, so the shift
 * found on the way is added to each entry's offset. The first failure ends the whole check, and no
 * partial list is returned.
 */
#include "publication/archive/preflight.h"

#include <algorithm>
#include <optional>

#include <absl/container/flat_hash_set.h>
#include <fmt/core.h>

#include "base/debug_form.h"
#include "base/result.h"
#include "publication/binary_view.h"

namespace vesk::publication::preflight {
namespace {

constexpr std::uint64_t kMaxArchiveLength = 512 * 1024 * 1024;
constexpr std::uint64_t kMaxEntryCount = 10'000;
constexpr std::uint64_t kMaxEntryLength = 128 * 1024 * 1024;
constexpr std::uint64_t kMaxCompressionRatio = 200;
constexpr std::uint64_t kMaxTotalLength = 512 * 1024 * 1024;
// How many bytes may have been prepended to the archive, shifting everything from its stated offset.
constexpr std::uint64_t kMaxDisplacement = 65'536;

constexpr std::string_view kFileHeaderSignature = "PK\1\2";
constexpr std::string_view kEndSignature = "PK\5\6";
constexpr std::string_view kZip64EndSignature = "PK\6\6";
constexpr std::string_view kZip64LocatorSignature = "PK\6\7";
constexpr std::uint64_t kFileHeaderSize = 46;
constexpr std::uint64_t kEndSize = 22;
constexpr std::uint64_t kZip64EndSize = 56;
constexpr std::uint64_t kZip64LocatorSize = 20;
constexpr std::uint64_t kMaxCommentLength = 0xFFFF;
constexpr std::uint16_t kZip64ExtraId = 1;
// All ones in a field of the ordinary records mean that the real value is in the ZIP64 ones.
constexpr std::uint16_t kSeeZip64Count = 0xFFFF;
constexpr std::uint32_t kSeeZip64 = 0xFFFFFFFF;

auto archive_limit_error(std::string_view what, std::uint64_t limit) {
  return epub_error(fmt::format("EPUB ZIP {} exceeds the safety limit ({})", what, limit));
}
auto entry_limit_error(const DirectoryEntry& entry, std::string_view what) {
  return epub_error(fmt::format("EPUB entry {} {} exceeds the safety limit", quoted(entry.raw_name), what));
}
auto truncated_directory() { return epub_error("Invalid or truncated EPUB ZIP central directory"); }
auto invalid_zip64_directory() { return epub_error("Invalid EPUB ZIP64 central directory"); }

// The file headers lie from `start` up to `limit`, both real positions in the archive, with the
// displacement already added.
struct Directory {
  std::uint64_t entry_count = 0;
  std::uint64_t start = 0;
  std::uint64_t limit = 0;         // where the end records begin
  std::uint64_t displacement = 0;  // to be added to every stated offset
};

// The last record that ends exactly with the archive; failing that, the only one that fits at all.
EpubResult<std::uint64_t> find_end_record(const BinaryView& zip) {
  std::uint64_t fitting = 0;
  std::size_t fitting_count = 0;
  // Walks back from the end, so `trailing` is the number of bytes after the candidate. With 5
  // bytes after it, a stated comment length of 5 is an exact match, 0 merely fits, and 9 would run
  // past the archive and is passed over. An archive shorter than 22 bytes never enters the loop
  // and fails below.
  for (std::uint64_t trailing = 0; trailing <= kMaxCommentLength && kEndSize + trailing <= zip.size(); ++trailing) {
    const std::uint64_t at = zip.size() - kEndSize - trailing;
    if (!zip.has_at(at, kEndSignature)) continue;
    const std::uint16_t comment_length = zip.u16(at + 20);
    if (comment_length == trailing) return at;
    if (comment_length < trailing) {
      fitting = at;
      ++fitting_count;
    }
  }
  if (fitting_count != 1) return epub_error("Invalid EPUB ZIP end of central directory");
  return fitting;
}

EpubResult<void> check_entry_count(std::uint64_t count) {
  if (count > kMaxEntryCount) return archive_limit_error("entry count", kMaxEntryCount);
  return {};
}

// The caller has made sure that the record's 56 bytes lie before the locator. The directory must
// end where this record begins, so that is its limit.
EpubResult<Directory> read_zip64_end_record(const BinaryView& zip, std::uint64_t record, std::uint64_t displacement) {
  if (zip.u32(record + 16) != 0 || zip.u32(record + 20) != 0) {
    return epub_error("Multi-disk EPUB ZIP64 archives are unsupported");
  }
  if (zip.u64(record + 24) != zip.u64(record + 32)) return invalid_zip64_directory();
  const std::uint64_t start = zip.u64(record + 48) + displacement;
  // The stated offset has 64 bits, so the sum can wrap around; it has done so exactly when it is
  // less than what was added.
  if (start < displacement) return epub_error("Invalid EPUB ZIP64 central directory offset");
  return Directory{.entry_count = zip.u64(record + 32), .start = start, .limit = record, .displacement = displacement};
}

EpubResult<Directory> read_zip64_central_directory(const BinaryView& zip, std::uint64_t end_record) {
  // This wraps around when the end record lies too near the start, but the first test below then
  // fails before `locator` is used.
  const std::uint64_t locator = end_record - kZip64LocatorSize;
  if (end_record < kZip64LocatorSize || !zip.has_at(locator, kZip64LocatorSignature) || zip.u32(locator + 4) != 0 ||
      zip.u32(locator + 16) != 1) {
    return epub_error("Invalid EPUB ZIP64 central directory locator");
  }
  const std::uint64_t stated = zip.u64(locator + 8);
  // This also keeps `stated + kMaxDisplacement` from overflowing in the loop.
  if (stated > locator) return invalid_zip64_directory();

  std::optional<Directory> directory;
  // The search goes on after a match, because a second one makes the archive ambiguous. A plain
  // record of 56 bytes right before the locator must state a size of 56 - 12 = 44.
  for (std::uint64_t at = stated; at <= stated + kMaxDisplacement && at + kZip64EndSize <= locator; ++at) {
    // The record's size is counted from its offset 12, and must bring it up to the locator.
    if (!zip.has_at(at, kZip64EndSignature) || zip.u64(at + 4) != locator - at - 12) continue;
    VESK_TRY(candidate, read_zip64_end_record(zip, at, at - stated));
    if (directory) return epub_error("Ambiguous EPUB ZIP64 end of central directory");
    directory = candidate;
  }
  if (!directory) return invalid_zip64_directory();
  VESK_CHECK(check_entry_count(directory->entry_count));
  return *directory;
}

EpubResult<Directory> locate_directory(const BinaryView& zip) {
  VESK_TRY(end_record, find_end_record(zip));
  const std::uint16_t count = zip.u16(end_record + 10);
  if (zip.u16(end_record + 4) != 0 || zip.u16(end_record + 6) != 0 || zip.u16(end_record + 8) != count) {
    return epub_error("Multi-disk EPUB ZIP archives are unsupported");
  }
  const std::uint64_t stated = zip.u32(end_record + 16);
  // Either marker is enough. The entry count is then checked on the ZIP64 path, not here.
  if (count == kSeeZip64Count || stated == kSeeZip64) return read_zip64_central_directory(zip, end_record);

  VESK_CHECK(check_entry_count(count));
  // The first file header signature at or after the stated offset is taken as the start: stated
  // 1000 and found at 1512 gives a displacement of 512.
  for (std::uint64_t at = stated; at <= stated + kMaxDisplacement && at < zip.size(); ++at) {
    if (zip.has_at(at, kFileHeaderSignature)) {
      return Directory{.entry_count = count, .start = at, .limit = end_record, .displacement = at - stated};
    }
  }
  return epub_error("Invalid EPUB ZIP central directory offset");
}

// Empty when there is no such block, or the blocks are damaged.
BinaryView find_zip64_block(const BinaryView& extra) {
  // Each block is an id and a length, 2 bytes each, then its data: a block with 5 bytes of data at
  // 0 puts the next at 9. A block that runs past the end stops the search.
  for (std::uint64_t at = 0; extra.holds(at, 4) && extra.holds(at + 4, extra.u16(at + 2));
       at += 4U + extra.u16(at + 2)) {
    if (extra.u16(at) == kZip64ExtraId) return BinaryView(extra.slice(at + 4, extra.u16(at + 2)));
  }
  return BinaryView({});
}

// APPNOTE §4.5.3: the block holds just those fields that the header could not, in this order.
EpubResult<void> read_zip64_fields(const BinaryView& extra, DirectoryEntry& entry) {
  std::uint64_t at = 0;
  for (std::uint64_t* field : {&entry.size, &entry.compressed_size, &entry.local_header_offset}) {
    // Only a field that holds the marker takes 8 bytes of the block. If the size is ordinary and
    // the other two are marked, the compressed size is read at 0 and the offset at 8. A missing
    // block is an empty view, so it fails the check below.
    if (*field != kSeeZip64) continue;
    const BinaryView block = find_zip64_block(extra);
    if (!block.holds(at, 8)) return epub_error("Invalid EPUB ZIP64 extended size field");
    *field = block.u64(at);
    at += 8;
  }
  return {};
}

EpubResult<void> check_sizes(const DirectoryEntry& entry) {
  if (entry.size > kMaxEntryLength) return entry_limit_error(entry, "uncompressed byte length");
  // Capping the compressed size keeps the product from overflowing. 10 compressed bytes allow up
  // to 2000, and 0 allow only an empty entry.
  if (entry.size > std::min(entry.compressed_size, kMaxEntryLength) * kMaxCompressionRatio) {
    return entry_limit_error(entry, "compression ratio");
  }
  return {};
}

// Reads the headers in order, each starting where the one before it ended. The walk can be made
// only once, as it uses up its position and its set of names; hence the `&&` on `read_entries`.
class DirectoryWalk {
 public:
  DirectoryWalk(const BinaryView& zip, const Directory& directory)
      : directory_(directory), headers_(zip.slice(directory.start, directory.limit - directory.start)) {
    // The count comes from the archive, but has been held to `kMaxEntryCount` by now.
    names_.reserve(directory.entry_count);
  }

  EpubResult<std::vector<DirectoryEntry>> read_entries() && {
    std::vector<DirectoryEntry> entries(directory_.entry_count);
    std::uint64_t total_length = 0;
    for (DirectoryEntry& entry : entries) {
      VESK_ASSIGN(entry, read_header());
      VESK_CHECK(check_sizes(entry));
      total_length += entry.size;
      if (total_length > kMaxTotalLength) return archive_limit_error("total uncompressed byte length", kMaxTotalLength);
    }
    // Another reader could take such a signature for the end record, and see another book.
    if (as_text(headers_.slice(0, at_)).contains(kEndSignature)) {
      return epub_error("Ambiguous EPUB ZIP footer signature in central directory");
    }
    return entries;
  }

 private:
  EpubResult<DirectoryEntry> read_header() {
    if (!headers_.holds(at_, kFileHeaderSize) || !headers_.has_at(at_, kFileHeaderSignature)) {
      return truncated_directory();
    }
    const BinaryView header(headers_.slice(at_, kFileHeaderSize));
    const std::uint64_t name = at_ + kFileHeaderSize;
    const std::uint64_t extra = name + header.u16(28);
    const std::uint64_t comment = extra + header.u16(30);
    // The header's variable parts follow it in this order. At 0, with a 10-byte name, a 20-byte
    // extra field and no comment, the extra field starts at 56 and the next header at 76.
    at_ = comment + header.u16(32);
    // The name and the extra field end no later than `at_`, so this one test covers the slices
    // below.
    if (at_ > headers_.size()) return truncated_directory();

    DirectoryEntry entry{.raw_name = as_text(headers_.slice(name, extra - name)),
                         .flags = header.u16(8),
                         .method = header.u16(10),
                         .crc32 = header.u32(16),
                         .compressed_size = header.u32(20),
                         .size = header.u32(24),
                         .local_header_offset = header.u32(42)};
    if (!names_.insert(entry.raw_name).second) {
      return epub_error(fmt::format("Duplicate EPUB ZIP entry path: {}", quoted(entry.raw_name)));
    }
    // This comes before the offset is capped, since the cap would erase the marker that asks for
    // the ZIP64 value.
    VESK_CHECK(read_zip64_fields(BinaryView(headers_.slice(extra, comment - extra)), entry));
    // An offset past every archive must not wrap around into this one.
    entry.local_header_offset = std::min(entry.local_header_offset, kMaxArchiveLength) + directory_.displacement;
    return entry;
  }

  Directory directory_;
  BinaryView headers_;
  // Counted from the start of the directory, not of the archive.
  std::uint64_t at_ = 0;
  absl::flat_hash_set<std::string_view> names_;
};

}  // namespace

EpubResult<std::vector<DirectoryEntry>> validate(ByteSpan bytes) {
  const BinaryView zip(bytes);
  if (zip.size() > kMaxArchiveLength) return archive_limit_error("archive byte length", kMaxArchiveLength);
  VESK_TRY(directory, locate_directory(zip));
  // The search for the first header does not stop at the end record, so it can find a start beyond
  // the limit, and the subtraction in `DirectoryWalk` would wrap around.
  if (directory.start > directory.limit) return truncated_directory();
  return DirectoryWalk(zip, directory).read_entries();
}

}  // namespace vesk::publication::preflight
