#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vesk::publication {

// The short hash that identifies a resource's content: the first 8 bytes of its SHA-256, as 16 lower-case hex digits.
[[nodiscard]] std::string hash_bytes(std::span<const std::uint8_t> bytes);

}  // namespace vesk::publication
