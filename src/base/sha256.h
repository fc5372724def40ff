// SHA-256, and digests as text.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/bytes.h"

namespace vesk {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest sha256(ByteSpan bytes);

// Two lower-case digits for each byte.
inline std::string to_hex(ByteSpan bytes) {
  std::string hex;
  hex.reserve(2 * bytes.size());
  for (const std::uint8_t byte : bytes) hex += {"0123456789abcdef"[byte >> 4], "0123456789abcdef"[byte & 0xF]};
  return hex;
}

}  // namespace vesk
