// A source of bytes that is read once, from its start, such as an archive entry that is inflated as it is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "publication/epub_error.h"

namespace vesk::publication {

class ByteStream {
 public:
  ByteStream() = default;
  ByteStream(const ByteStream&) = delete;
  ByteStream& operator=(const ByteStream&) = delete;
  virtual ~ByteStream() = default;

  // Fills the front of `buffer` and says how much of it: 0 only at the end of the stream, or for an empty buffer.
  [[nodiscard]] virtual EpubResult<std::size_t> read(std::span<std::uint8_t> buffer) = 0;

 protected:
  ByteStream(ByteStream&&) noexcept = default;
  ByteStream& operator=(ByteStream&&) noexcept = default;
};

}  // namespace vesk::publication
