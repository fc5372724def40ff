/*
 * Decodes the fields of a request, from single numbers up to nested records. Reads come down to
 * `take`, which cuts bytes off the front of `rest_`, and `integer`, which assembles them. A failed
 * check is only noted in `error_` and decoding runs on over empty spans, so a value read after
 * that means nothing and `finish` gives the error in its place.
 */
#include "reader/wire/reader.h"

#include <bit>
#include <cmath>

#include <fmt/core.h>

#include "base/utf8.h"
#include "reader/wire/frame.h"

namespace vesk::reader::wire {

Reader::Reader(ByteSpan message, std::string_view tag) : rest_(message) {
  if (message.size() > kMaxMessageBytes) fail("wire message exceeds the byte limit");
  if (as_text(take(kTagLength)) != tag) fail("wire message magic is invalid");
  // After a wrong tag this reads version 0 and fails as well, but `fail` keeps the first error, so
  // the tag is what gets reported.
  if (const auto version = u32(); version != kFrameVersion) fail(fmt::format("unsupported wire version: {}", version));
  if (u64() != message.size()) fail("wire message total length does not match input");
}

double Reader::f64(std::string_view subject) {
  const auto value = std::bit_cast<double>(u64());
  if (!std::isfinite(value)) fail(fmt::format("{} must be finite", subject));
  return value;
}

std::string Reader::string(std::string_view subject) {
  const std::size_t length = u32();
  if (length > kMaxStringBytes) fail(fmt::format("{} exceeds the string byte limit", subject));
  // The message may still be the host's, which could change under a check made there.
  std::string text(as_text(take(length)));
  if (!is_valid_utf8(text)) fail(fmt::format("{} is not valid UTF-8", subject));
  return text;
}

std::vector<std::uint32_t> Reader::collection(std::string_view subject) {
  const std::size_t count = u32();
  if (count > kMaxListItems) fail(fmt::format("{} exceeds the item limit", subject));
  // Nothing is reserved for `count`: a short message that claims a million items makes the list
  // grow only until the first read that fails.
  std::vector<std::uint32_t> items;
  while (items.size() < count && !error_) items.push_back(u32());
  return items;
}

std::uint64_t Reader::external_id(std::string_view subject) { return checked_id(u64(), subject); }

std::optional<std::uint64_t> Reader::optional_external_id(std::string_view subject) {
  // Both fields are on the wire even for none, 12 bytes in all, whereas `option` has nothing after
  // a zero flag.
  const std::uint32_t tag = u32();
  const std::uint64_t payload = u64();
  if (tag == 1) return checked_id(payload, subject);
  if (tag != 0) fail(fmt::format("unknown {} option tag: {}", subject, tag));
  if (payload != 0) fail(fmt::format("{} none tag must carry a zero payload", subject));
  return std::nullopt;
}

void Reader::fail(std::string message) {
  if (!error_) error_ = ReaderError{ReaderErrorKind::WireFormat, std::move(message)};
}

ByteSpan Reader::take(std::size_t count) {
  if (count > rest_.size()) fail("wire message is truncated");
  // Also catches the short read just noted, so the cut below always has `count` bytes to take.
  if (error_) return {};
  return std::exchange(rest_, rest_.subspan(count)).first(count);
}

ByteSpan Reader::take_record(std::string_view subject) {
  const std::uint64_t length = u64();
  if (length > kMaxMessageBytes) fail(fmt::format("{} exceeds the record byte limit", subject));
  return take(length);
}

std::uint64_t Reader::integer(std::size_t size) {
  const ByteSpan bytes = take(size);
  std::uint64_t value = 0;
  // The lowest byte comes first: 01 02 00 00 gives 1 + 2 * 256 = 513. The empty span of a failed
  // read leaves 0.
  for (std::size_t i = 0; i < bytes.size(); ++i) value |= std::uint64_t{bytes[i]} << 8 * i;
  return value;
}

bool Reader::flag(std::string_view subject, std::string_view kind) {
  const std::uint64_t tag = integer(1);
  if (tag > 1) fail(fmt::format("unknown {} {} tag: {}", subject, kind, tag));
  return tag == 1;
}

std::uint32_t Reader::code(std::string_view subject, std::uint32_t last) {
  const std::uint32_t value = u32();
  if (value <= last) return value;
  fail(fmt::format("unknown {}: {}", subject, value));
  // Keeps the cast in `enumeration` from ever seeing a number above `last`.
  return 0;
}

std::uint64_t Reader::checked_id(std::uint64_t id, std::string_view subject) {
  if (auto checked = require_id(id, subject); !checked) fail(std::move(checked.error().message));
  return id;
}

void Reader::require_end(std::string_view subject) {
  if (!rest_.empty()) fail(fmt::format("{} contains trailing bytes", subject));
}

}  // namespace vesk::reader::wire
