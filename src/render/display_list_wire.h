// The display list as the host receives it: little-endian bytes that begin with "VESKDL1".
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/sha256.h"
#include "render/primitive.h"

namespace vesk::render {

inline constexpr std::uint32_t kDisplayListVersion = 2;

struct ReaderEncodedDisplayList {
  Bytes bytes{};
  Sha256Digest digest{};  // Of `bytes`.
  std::uint32_t version = kDisplayListVersion;
  std::uint32_t primitive_count = 0;
  // Both sorted by their bytes, each entry once.
  std::vector<std::string> image_hrefs{};
  std::vector<std::string> family_stacks{};  // None is empty.
};

struct ReaderDisplayListWireError {
  std::string message;
};

// Fails for a number that is not finite, and for a length that 32 bits cannot hold.
std::expected<ReaderEncodedDisplayList, ReaderDisplayListWireError> encode_reader_primitive_list(
    const PrimitiveList& list);

}  // namespace vesk::render
