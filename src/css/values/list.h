// The value of a list-valued property.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace vesk::css {

// An immutable list. Copies share their items, so `items().data()` identifies a list for as long as it lives.
template <typename T>
class List {
 public:
  List() = default;
  explicit List(std::vector<T> items) : items_(std::make_shared<const std::vector<T>>(std::move(items))) {}

  std::span<const T> items() const { return items_ ? std::span<const T>(*items_) : std::span<const T>(); }
  std::size_t size() const { return items().size(); }
  bool empty() const { return items().empty(); }
  const T& operator[](std::size_t index) const { return items()[index]; }
  auto begin() const { return items().begin(); }
  auto end() const { return items().end(); }

 private:
  std::shared_ptr<const std::vector<T>> items_;
};

}  // namespace vesk::css
