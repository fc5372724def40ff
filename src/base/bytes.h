// Raw bytes: owned, borrowed, or immutable and shared.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace vesk {

using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;
using SharedBytes = std::shared_ptr<const Bytes>;

// Takes the buffer by value: move it in to hand it over without copying the bytes.
inline SharedBytes share(Bytes bytes) { return std::make_shared<const Bytes>(std::move(bytes)); }

// Borrows the characters, so the span must not outlive the text's storage.
inline ByteSpan as_bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Borrows too, and does not check that the bytes are UTF-8.
inline std::string_view as_text(ByteSpan bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

// Copies, so the result does not depend on the text's lifetime.
inline Bytes to_bytes(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace vesk
