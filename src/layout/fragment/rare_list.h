// A list that is mostly empty, for a field of a numerous record: empty, it costs one pointer. It reads as a span of
// const elements, and is a value: a copy copies the elements, and `==` compares them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "layout/fragment/heap_optional.h"

namespace vesk::layout {

template <class T>
class RareList {
 public:
  RareList() = default;
  // Implicit, so that it takes what a vector would.
  RareList(std::vector<T> values) {
    if (!values.empty()) values_ = std::move(values);
  }
  RareList(std::initializer_list<T> values) : RareList(std::vector<T>(values)) {}

  void push_back(T value) {
    if (!values_) values_ = std::vector<T>();
    values_->push_back(std::move(value));
  }

  const T* begin() const { return values_ ? values_->data() : nullptr; }
  const T* end() const { return begin() + size(); }
  const T* data() const { return begin(); }
  std::size_t size() const { return values_ ? values_->size() : 0; }
  bool empty() const { return size() == 0; }
  const T& front() const { return (*values_).front(); }
  const T& back() const { return (*values_).back(); }
  const T& operator[](std::size_t index) const { return (*values_)[index]; }
  operator std::span<const T>() const { return {begin(), size()}; }

  friend bool operator==(const RareList& a, const RareList& b) { return std::ranges::equal(a, b); }

 private:
  HeapOptional<std::vector<T>> values_;  // Never empty when present.
};

}  // namespace vesk::layout
