// The heap part of a style record: an immutable list that any number of records, on any thread, share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace vesk::style {

// Compared by content. The content is hashed once, when the list is made, so hashing a record costs the same however
// long its lists are. The empty list owns nothing.
template <class T>
class SharedList {
 public:
  SharedList() = default;
  explicit SharedList(std::vector<T> items);  // Instantiated in shared_list.cpp for the types that records hold.

  std::span<const T> items() const { return payload_ ? std::span<const T>(payload_->items) : std::span<const T>(); }
  auto begin() const { return items().begin(); }
  auto end() const { return items().end(); }
  std::size_t size() const { return items().size(); }
  bool empty() const { return !payload_; }

  std::uint64_t hash() const { return payload_ ? payload_->hash : 0; }

  bool operator==(const SharedList& other) const {
    return payload_ == other.payload_ ||
           (payload_ && other.payload_ && hash() == other.hash() && payload_->items == other.payload_->items);
  }

 private:
  struct Payload {
    std::vector<T> items;
    std::uint64_t hash = 0;
  };

  std::shared_ptr<const Payload> payload_;
};

}  // namespace vesk::style
