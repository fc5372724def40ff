/*
 * Builds a response in one growing buffer whose header is completed last. Values that fail a check
 * may still be written or be left out, which does no harm because `finish_message` drops the
 * buffer once `error_` is set.
 */
#include "reader/wire/writer.h"

#include <cmath>

#include <fmt/core.h>

#include "reader/wire/frame.h"

namespace vesk::reader::wire {

Writer::Writer(std::string_view tag, std::size_t expected_size) {
  out_.reserve(expected_size);
  out_.raw(tag);
  u32(kFrameVersion);
  // Holds the place of the total length, which is known only in `finish_message`.
  u64(0);
}

void Writer::f64(double value, std::string_view subject) {
  if (!std::isfinite(value)) fail({ReaderErrorKind::WireFormat, fmt::format("{} must be finite", subject)});
  out_.f64(value);
}

void Writer::string(std::string_view text, std::string_view subject) {
  // The limit also makes the cast to u32 below lossless.
  if (!fits(text.size(), kMaxStringBytes, subject)) return;
  u32(static_cast<std::uint32_t>(text.size()));
  out_.raw(text);
}

void Writer::blob(ByteSpan bytes, std::string_view subject) {
  if (!fits(bytes.size(), kMaxMessageBytes, subject)) return;
  u64(bytes.size());
  raw(bytes);
}

void Writer::external_id(std::uint64_t id, std::string_view subject) {
  if (auto checked = require_id(id, subject, ReaderErrorKind::WireFormat); !checked) fail(std::move(checked.error()));
  u64(id);
}

void Writer::option(const std::optional<std::uint32_t>& value) {
  option(value, [&](std::uint32_t present) { u32(present); });
}

void Writer::option(const std::optional<std::string>& text, std::string_view subject) {
  option(text, [&](const std::string& present) { string(present, subject); });
}

void Writer::count(std::size_t items, std::string_view subject) {
  if (fits(items, kMaxListItems, subject)) u32(static_cast<std::uint32_t>(items));
}

ReaderResult<Bytes> Writer::finish_message() && {
  if (failed()) return std::unexpected(std::move(*error_));
  // The length stands after the tag and the version, at byte 8 + 4 = 12, so the tag has to be
  // exactly `kTagLength` bytes long. It counts the header too.
  out_.patch<std::uint64_t>(kTagLength + sizeof kFrameVersion, out_.size());
  return std::move(out_).take();
}

void Writer::fail(ReaderError error) {
  if (!error_) error_ = std::move(error);
}

// Measures the buffer at each call, so `records` stops soon after a list outgrows the message.
bool Writer::failed() { return !fits(out_.size(), kMaxMessageBytes, "wire message byte limit") || error_; }

bool Writer::fits(std::size_t size, std::size_t limit, std::string_view subject) {
  if (size > limit) fail(exceeds_protocol_limits(subject).error());
  return size <= limit;
}

}  // namespace vesk::reader::wire
