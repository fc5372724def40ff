#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::testing {

// One file of a ZIP archive. The optional fields replace what the headers would truthfully say.
struct ZipEntry {
  enum class Packing : std::uint8_t {
    Automatic,  // deflated, unless that would make it look like a decompression bomb
    Stored,
    Deflated,
  };

  std::string name;
  std::string content;
  Packing packing = Packing::Automatic;
  std::optional<std::uint32_t> stated_size = {};
  std::optional<std::uint32_t> stated_compressed_size = {};
  std::optional<std::uint32_t> stated_crc = {};
  std::optional<std::uint16_t> stated_method = {};
  std::uint16_t flags = 0;
  std::string local_extra = {};  // an extra field that only the local header has
};

struct ZipOptions {
  bool zip64 = false;  // ZIP64 end records, and every size and offset in a ZIP64 extra field
  std::string comment = {};
};

[[nodiscard]] std::vector<std::uint8_t> make_zip(const std::vector<ZipEntry>& entries, const ZipOptions& options = {});

}  // namespace vesk::testing
