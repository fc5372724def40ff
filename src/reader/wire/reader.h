// A cursor over one request. It remembers its first error and from then on reads zeros, so a decoder can list its
// fields in wire order and ask once, at the end. A `subject` is what an error calls the field.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/bytes.h"
#include "reader/error.h"

namespace vesk::reader::wire {

class Reader {
 public:
  // Reads and checks the header.
  Reader(ByteSpan message, std::string_view tag);

  std::uint32_t u32() { return static_cast<std::uint32_t>(integer(sizeof(std::uint32_t))); }
  std::uint64_t u64() { return integer(sizeof(std::uint64_t)); }
  bool boolean(std::string_view subject) { return flag(subject, "boolean"); }
  double f64(std::string_view subject);
  std::string string(std::string_view subject);
  std::vector<std::uint32_t> collection(std::string_view subject);
  std::uint64_t external_id(std::string_view subject);
  std::optional<std::uint64_t> optional_external_id(std::string_view subject);

  // A u32 that numbers the enumerators up to `last`.
  template <typename Enum>
  Enum enumeration(std::string_view subject, Enum last) {
    return static_cast<Enum>(code(subject, std::to_underlying(last)));
  }

  template <std::invocable Read>
  auto option(std::string_view subject, Read read) -> std::optional<decltype(read())> {
    if (!flag(subject, "option")) return std::nullopt;
    return read();
  }

  // `read` sees the body of the nested record and nothing beyond it, and has to use it up.
  template <std::invocable Read>
  auto record(std::string_view subject, Read read) {
    const ByteSpan body = take_record(subject);
    const ByteSpan after = std::exchange(rest_, body);
    auto value = read();
    require_end(subject);
    rest_ = after;
    return value;
  }

  template <typename T>
  ReaderResult<T> finish(std::string_view message_name, T value) {
    require_end(message_name);
    if (error_) return std::unexpected(*error_);
    return value;
  }

 private:
  void fail(std::string message);
  ByteSpan take(std::size_t count);
  ByteSpan take_record(std::string_view subject);
  std::uint64_t integer(std::size_t size);
  bool flag(std::string_view subject, std::string_view kind);
  std::uint32_t code(std::string_view subject, std::uint32_t last);
  std::uint64_t checked_id(std::uint64_t id, std::string_view subject);
  void require_end(std::string_view subject);

  ByteSpan rest_;
  std::optional<ReaderError> error_;
};

}  // namespace vesk::reader::wire
