#include "publication/archive/entry_stream.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

#include <fmt/core.h>

#include "base/debug_form.h"

namespace vesk::publication {
namespace {

// zlib counts in 32 bits, so the data goes in and the content comes out in pieces of at most this size.
constexpr std::size_t kLargestPiece = std::numeric_limits<std::uint32_t>::max();

std::unexpected<EpubError> corrupt(std::string_view name) {
  return epub_error(fmt::format("Failed to read EPUB entry {}: corrupt deflate stream", quoted(name)));
}

}  // namespace

struct EntryStream::Inflater {
  Inflater() {
    // A negative window size: raw DEFLATE data, as a ZIP entry holds it, without a zlib header.
    constexpr int kRawDeflateWindowBits = -15;
    if (inflateInit2(&stream, kRawDeflateWindowBits) != Z_OK) throw std::bad_alloc();
  }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  ~Inflater() { inflateEnd(&stream); }

  z_stream stream{};  // zlib keeps its address, so it stays where it is
  std::size_t consumed = 0;
  bool finished = false;
};

EntryStream::EntryStream(Method method, ByteSpan data, std::uint64_t size, std::string name)
    : data_(data), size_(size), name_(std::move(name)) {
  // Some archivers call an empty file deflated, and write no stream for it.
  if (method == Method::Deflated && !data.empty()) inflater_ = std::make_unique<Inflater>();
}

EntryStream::EntryStream(EntryStream&&) noexcept = default;
EntryStream& EntryStream::operator=(EntryStream&&) noexcept = default;
EntryStream::~EntryStream() = default;

EpubResult<std::size_t> EntryStream::read(std::span<std::uint8_t> buffer) {
  buffer = buffer.first(static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), size_ - position_)));
  if (buffer.empty()) return 0;
  if (inflater_) return inflate(buffer);

  const ByteSpan rest = data_.subspan(std::min<std::uint64_t>(position_, data_.size()));
  const std::size_t count = std::min(buffer.size(), rest.size());
  std::ranges::copy(rest.first(count), buffer.begin());
  position_ += count;
  return count;
}

EpubResult<std::size_t> EntryStream::inflate(std::span<std::uint8_t> buffer) {
  Inflater& inflater = *inflater_;
  z_stream& stream = inflater.stream;
  const std::size_t wanted = std::min(buffer.size(), kLargestPiece);
  stream.next_out = buffer.data();
  stream.avail_out = static_cast<uInt>(wanted);
  while (!inflater.finished && stream.avail_out == wanted) {
    if (stream.avail_in == 0) {
      const ByteSpan rest = data_.subspan(inflater.consumed);
      if (rest.empty()) return corrupt(name_);
      const std::size_t piece = std::min(rest.size(), kLargestPiece);
      // zlib only reads its input, whatever its type says.
      stream.next_in = const_cast<Bytef*>(rest.data());
      stream.avail_in = static_cast<uInt>(piece);
      inflater.consumed += piece;
    }
    const int status = ::inflate(&stream, Z_NO_FLUSH);
    if (status == Z_MEM_ERROR) throw std::bad_alloc();
    inflater.finished = status == Z_STREAM_END;
    // Without progress, zlib wants more data, which the next turn gives it.
    const bool wants_data = status == Z_BUF_ERROR && stream.avail_in == 0;
    if (status != Z_OK && !inflater.finished && !wants_data) return corrupt(name_);
  }
  const std::size_t count = wanted - stream.avail_out;
  position_ += count;
  return count;
}

}  // namespace vesk::publication
