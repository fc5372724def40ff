// The bytes of an OpenType table, or of a part of one. No read leaves them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/bytes.h"

namespace vesk::text {

class FontTable {
 public:
  FontTable() = default;
  explicit FontTable(ByteSpan bytes) : bytes_(bytes) {}

  bool holds(std::size_t size) const { return bytes_.size() >= size; }

  // What lies past the end reads as 0.
  std::uint16_t u16(std::size_t at) const {
    return holds(at + 2) ? static_cast<std::uint16_t>(bytes_[at] << 8 | bytes_[at + 1]) : std::uint16_t{0};
  }
  std::int16_t i16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }
  std::uint32_t u32(std::size_t at) const { return std::uint32_t{u16(at)} << 16 | u16(at + 2); }

  // Whether there is a 16-bit count at `at`, followed by that many records.
  bool holds_list(std::size_t at, std::size_t record_size) const { return holds(at + 2 + u16(at) * record_size); }

  // What the 16-bit offset at `at` points to; empty when it is null or points outside.
  FontTable follow(std::size_t at) const {
    const std::uint16_t offset = u16(at);
    return offset != 0 && holds(offset) ? FontTable(bytes_.subspan(offset)) : FontTable();
  }

 private:
  ByteSpan bytes_;
};

}  // namespace vesk::text
