// Writes one response. It remembers its first error and `finish_message` gives that in place of the bytes, so nothing
// is ever sent in part. A `subject` is what an error calls the field.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/byte_writer.h"
#include "reader/error.h"

namespace vesk::reader::wire {

class Writer {
 public:
  // Writes the header. `expected_size` only saves the buffer from growing.
  explicit Writer(std::string_view tag, std::size_t expected_size = 0);

  void u8(std::uint8_t value) { out_.u8(value); }
  void u16(std::uint16_t value) { out_.u16(value); }
  void u32(std::uint32_t value) { out_.u32(value); }
  void u64(std::uint64_t value) { out_.u64(value); }
  void boolean(bool value) { u8(value ? 1 : 0); }
  void raw(ByteSpan bytes) { out_.raw(bytes); }
  void f64(double value, std::string_view subject);
  void string(std::string_view text, std::string_view subject);
  void blob(ByteSpan bytes, std::string_view subject);
  void external_id(std::uint64_t id, std::string_view subject);

  template <typename Enum>
  void enumeration(Enum value) {
    u32(std::to_underlying(value));
  }

  template <typename T, std::invocable<const T&> Write>
  void option(const std::optional<T>& value, Write write) {
    boolean(value.has_value());
    if (value) write(*value);
  }
  void option(const std::optional<std::uint32_t>& value);
  void option(const std::optional<std::string>& text, std::string_view subject);

  template <std::invocable Write>
  void record(Write write) {
    const std::size_t length_at = out_.size();
    u64(0);
    write();
    out_.patch<std::uint64_t>(length_at, out_.size() - length_at - sizeof(std::uint64_t));
  }

  void count(std::size_t items, std::string_view subject);

  // A counted list whose items are nested records.
  template <typename Items, typename Write>
  void records(const Items& items, std::string_view subject, Write write) {
    count(items.size(), subject);
    for (const auto& item : items) {
      if (failed()) return;
      record([&] { write(*this, item); });
    }
  }

  ReaderResult<Bytes> finish_message() &&;

 private:
  void fail(ReaderError error);
  bool failed();
  bool fits(std::size_t size, std::size_t limit, std::string_view subject);

  ByteWriter out_;
  std::optional<ReaderError> error_;
};

}  // namespace vesk::reader::wire
