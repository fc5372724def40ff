#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/client/records.h"

namespace vesk::host {

static_assert(std::endian::native == std::endian::little, "numbers are copied to and from the wire as they are");

/// What the parts of a message take, for the least sizes of list items.
namespace wire_size {
inline constexpr std::size_t kU8 = 1, kU16 = 2, kU32 = 4, kU64 = 8, kF32 = 4, kF64 = 8;
inline constexpr std::size_t kRecord = kU64, kText = kU32, kList = kU32, kAbsent = kU8, kRect = 4 * kF64;
}  // namespace wire_size

/// The last field of a record, which a record may leave out: it is read only where the record has bytes left.
template <class T>
struct Trailing {
  T& value;
};

/// Reads the fields of a message in order: `in(a, b, c)`. A type of one's own is read by an overload
/// `read(Cursor&, T&)`. The first fault sticks and later reads give zeros, so a decoder asks only once, at `finish`.
class Cursor {
 public:
  explicit Cursor(ByteView bytes) : rest_(bytes) {}

  template <class... Fields>
  void operator()(Fields&... fields) {
    (field(fields), ...);
  }

  template <class T>
  T next() {
    T value{};
    field(value);
    return value;
  }

  /// Reads fields from a nested record, which they must fill exactly.
  template <class... Fields>
  void record(Fields&... fields) {
    if (const auto after = enter_record()) {
      (*this)(fields...);
      leave_record(*after);
    }
  }

  template <class Enum>
  void code(Enum& value, Enum first, Enum last) {
    value = static_cast<Enum>(next<std::underlying_type_t<Enum>>());
    require(value >= first && value <= last, "an unknown code");
  }

  ByteView take(std::uint64_t count);
  ByteView blob() { return take(next<std::uint64_t>()); }
  void tag(std::string_view expected);
  void require(bool holds, std::string_view fault);

  template <class T>
  Result<T> finish(std::string_view what, T value) {
    require(rest_.empty(), "bytes left over");
    if (!fault_.empty()) return failure("cannot read " + std::string(what) + ": " + fault_);
    return value;
  }

 private:
  template <class T>
  void field(T& value) {
    if constexpr (std::is_arithmetic_v<T>) {
      const ByteView bytes = take(sizeof value);
      if (!bytes.empty()) std::memcpy(&value, bytes.data(), sizeof value);
      if constexpr (std::is_floating_point_v<T>) require(std::isfinite(value), "a number that is not finite");
      if constexpr (std::is_same_v<T, Id>) require(value >= 1, "an id below 1");
    } else {
      read(*this, value);
    }
  }

  template <class T>
  void field(Trailing<T>& tail) {
    if (depth_ > 0 && !rest_.empty()) field(tail.value);
  }

  template <class T>
  void field(std::optional<T>& value) {
    if (next<bool>()) field(value.emplace());
  }

  template <class T>
  void field(HeapOptional<T>& value) {
    if (next<bool>()) field(value.emplace());
  }

  template <class T>
  void field(std::vector<T>& items) {
    const auto count = next<std::uint32_t>();
    // Room is only made for as many items as the bytes at hand could hold, whatever the count claims.
    items.reserve(std::min<std::size_t>(count, rest_.size() / least_size_of<T>()));
    while (items.size() < count && fault_.empty()) field(items.emplace_back());
  }

  /// The fewest bytes that an item of a list takes. A type of one's own that comes in lists gives its own by an
  /// overload `least_wire_size(const T*)`, beside its `read`.
  template <class T>
  static constexpr std::size_t least_size_of() {
    if constexpr (std::is_arithmetic_v<T>) {
      return sizeof(T);
    } else {
      constexpr std::size_t least = least_wire_size(static_cast<const T*>(nullptr));
      static_assert(least > 0, "every item takes a byte at least");
      return least;
    }
  }

  void field(bool& value);
  void field(std::string& text);
  void field(Bytes& bytes);
  void field(Digest& digest);
  void field(Rect& rect) { (*this)(rect.x, rect.y, rect.width, rect.height); }
  void field(std::optional<Id>& id);

  /// Narrows the cursor to a record's body, and gives what follows the record.
  std::optional<ByteView> enter_record();
  void leave_record(ByteView after);

  ByteView rest_;
  int depth_ = 0;
  std::string fault_;
};

}  // namespace vesk::host
