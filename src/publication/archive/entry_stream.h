// An archive entry's content, inflated only as far as it is read. It ends where the entry's data or its declared size
// does, whichever comes first, and checks neither the length nor the checksum, which need the whole of it: reading
// an entry whole is what `EpubArchive::read_bytes` is for.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "base/bytes.h"
#include "publication/byte_stream.h"

namespace vesk::publication {

class EntryStream final : public ByteStream {
 public:
  enum class Method : std::uint8_t { Stored, Deflated };

  // `name` is for messages.
  EntryStream(Method method, ByteSpan data, std::uint64_t size, std::string name);
  EntryStream(EntryStream&&) noexcept;
  EntryStream& operator=(EntryStream&&) noexcept;
  ~EntryStream() override;

  [[nodiscard]] EpubResult<std::size_t> read(std::span<std::uint8_t> buffer) override;

  // How many bytes of content it has given, which is as many as it has inflated.
  [[nodiscard]] std::uint64_t position() const { return position_; }

 private:
  struct Inflater;

  [[nodiscard]] EpubResult<std::size_t> inflate(std::span<std::uint8_t> buffer);

  ByteSpan data_;
  std::uint64_t size_ = 0;
  std::string name_;
  std::unique_ptr<Inflater> inflater_;  // none for stored data
  std::uint64_t position_ = 0;
};

}  // namespace vesk::publication
