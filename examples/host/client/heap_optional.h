#pragma once

#include <memory>
#include <optional>
#include <utility>

namespace vesk::host {

/// An optional value that lives on the heap, for a field of a record that is mostly absent: absent, it takes the room
/// of a pointer. It copies and compares as `std::optional` does.
template <class T>
class HeapOptional {
 public:
  HeapOptional() = default;
  HeapOptional(std::nullopt_t) {}
  HeapOptional(T value) : value_(std::make_unique<T>(std::move(value))) {}
  HeapOptional(const HeapOptional& other) : value_(other ? std::make_unique<T>(*other) : nullptr) {}
  HeapOptional(HeapOptional&&) noexcept = default;
  HeapOptional& operator=(const HeapOptional& other) { return *this = HeapOptional(other); }
  HeapOptional& operator=(HeapOptional&&) noexcept = default;
  ~HeapOptional() = default;

  bool has_value() const { return value_ != nullptr; }
  explicit operator bool() const { return has_value(); }

  const T& operator*() const { return *value_; }
  T& operator*() { return *value_; }
  const T* operator->() const { return value_.get(); }
  T* operator->() { return value_.get(); }

  template <class... Arguments>
  T& emplace(Arguments&&... arguments) {
    value_ = std::make_unique<T>(std::forward<Arguments>(arguments)...);
    return *value_;
  }

  void reset() { value_.reset(); }

  friend bool operator==(const HeapOptional& a, const HeapOptional& b) { return a && b ? *a == *b : !a && !b; }
  friend bool operator==(const HeapOptional& a, std::nullopt_t) { return !a; }
  friend bool operator==(const HeapOptional& a, const T& b) { return a && *a == b; }

 private:
  std::unique_ptr<T> value_;
};

}  // namespace vesk::host
