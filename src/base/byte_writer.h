// Appends little-endian values to a buffer that grows, whatever the byte order of the machine.
#pragma once

#include <array>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "base/bytes.h"
#include "base/invariant.h"

namespace vesk {

class ByteWriter {
 public:
  void reserve(std::size_t capacity) { bytes_.reserve(capacity); }

  void u8(std::uint8_t value) { bytes_.push_back(value); }
  void u16(std::uint16_t value) { raw(little_endian(value)); }
  void u32(std::uint32_t value) { raw(little_endian(value)); }
  void u64(std::uint64_t value) { raw(little_endian(value)); }
  void f32(float value) { u32(std::bit_cast<std::uint32_t>(value)); }
  void f64(double value) { u64(std::bit_cast<std::uint64_t>(value)); }
  void raw(ByteSpan bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
  void raw(std::string_view text) { raw(as_bytes(text)); }

  // Overwrites a value that was written before it was known, such as a length.
  template <std::unsigned_integral T>
  void patch(std::size_t offset, T value) {
    invariant(offset + sizeof(T) <= bytes_.size(), "patched value was written before");
    std::memcpy(bytes_.data() + offset, little_endian(value).data(), sizeof(T));
  }

  std::size_t size() const { return bytes_.size(); }
  ByteSpan bytes() const { return bytes_; }
  Bytes take() && { return std::move(bytes_); }

 private:
  template <std::unsigned_integral T>
  static std::array<std::uint8_t, sizeof(T)> little_endian(T value) {
    if constexpr (std::endian::native == std::endian::big) value = std::byteswap(value);
    return std::bit_cast<std::array<std::uint8_t, sizeof(T)>>(value);
  }

  Bytes bytes_;
};

}  // namespace vesk
