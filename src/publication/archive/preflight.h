// The only reader of a ZIP file's directory (APPNOTE 6.3). It refuses archives that are too large, too many-membered,
// decompression bombs, split over disks, or ambiguous about where their directory lies or what a name means.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/bytes.h"
#include "publication/epub_error.h"

namespace vesk::publication::preflight {

// What the central directory says of one entry. The sizes are within the limits; nothing else has been checked.
struct DirectoryEntry {
  std::string_view raw_name;  // a view of the archive's bytes
  std::uint16_t flags = 0;
  std::uint16_t method = 0;
  std::uint32_t crc32 = 0;
  std::uint64_t compressed_size = 0;
  std::uint64_t size = 0;
  std::uint64_t local_header_offset = 0;  // from the first byte, even when something was prepended to the archive
};

[[nodiscard]] EpubResult<std::vector<DirectoryEntry>> validate(ByteSpan bytes);

}  // namespace vesk::publication::preflight
