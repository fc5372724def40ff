// Reads the fields of a binary format.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/bytes.h"
#include "base/invariant.h"

namespace vesk::publication {

// Offsets may come from the data itself, so `holds` takes any numbers. A field is read only where it has said yes.
class BinaryView {
 public:
  explicit BinaryView(ByteSpan bytes, std::endian order = std::endian::little) : bytes_(bytes), order_(order) {}

  [[nodiscard]] std::uint64_t size() const { return bytes_.size(); }
  // The length is compared with what is left after the offset, not added to it, since a sum of two
  // numbers from the data could wrap round and pass. With 10 bytes, offset 8 and length 3 fail
  // because 3 > 2, while offset 10 with length 0 holds.
  [[nodiscard]] bool holds(std::uint64_t offset, std::uint64_t length) const {
    return offset <= size() && length <= size() - offset;
  }
  // Gives false, not a broken invariant, when the signature would run past the end, because
  // `holds` is asked before `slice`.
  [[nodiscard]] bool has_at(std::uint64_t offset, std::string_view signature) const {
    return holds(offset, signature.size()) && as_text(slice(offset, signature.size())) == signature;
  }

  [[nodiscard]] ByteSpan slice(std::uint64_t offset, std::uint64_t length) const {
    invariant(holds(offset, length), "field is inside its bytes");
    return bytes_.subspan(offset, length);
  }
  [[nodiscard]] std::uint8_t u8(std::uint64_t offset) const { return slice(offset, 1)[0]; }
  [[nodiscard]] std::uint16_t u16(std::uint64_t offset) const { return static_cast<std::uint16_t>(read(offset, 2)); }
  [[nodiscard]] std::uint32_t u24(std::uint64_t offset) const { return static_cast<std::uint32_t>(read(offset, 3)); }
  [[nodiscard]] std::uint32_t u32(std::uint64_t offset) const { return static_cast<std::uint32_t>(read(offset, 4)); }
  [[nodiscard]] std::uint64_t u64(std::uint64_t offset) const { return read(offset, 8); }

 private:
  [[nodiscard]] std::uint64_t read(std::uint64_t offset, std::size_t width) const {
    const ByteSpan field = slice(offset, width);
    std::uint64_t value = 0;
    // Each step shifts in the next most significant byte, which is the first for big-endian and
    // the last for little-endian. The little-endian bytes 34 12 (hex) give 0x12, then 0x1234.
    for (std::size_t i = 0; i < width; ++i) value = value << 8 | field[order_ == std::endian::big ? i : width - 1 - i];
    return value;
  }

  ByteSpan bytes_;
  std::endian order_;
};

}  // namespace vesk::publication
