// A cache of a few values that are dear to make. When it is full, the one used least recently makes room.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vesk::text {

template <typename Key, typename Value, std::size_t kCapacity = 16>
class LruCache {
 public:
  // The value of `key`, from `make()` when the cache lacks it. Valid until the next call.
  Value& entry(const Key& key, auto make) {
    auto found = std::ranges::find(entries_, key, &Entry::key);
    if (found == entries_.end()) {
      if (entries_.size() < kCapacity) {
        found = entries_.insert(found, {key, make()});
      } else {
        found = std::ranges::min_element(entries_, {}, &Entry::last_use);
        *found = {key, make()};
      }
    }
    found->last_use = ++uses_;
    return found->value;
  }

 private:
  struct Entry {
    Key key;
    Value value;
    std::uint64_t last_use = 0;
  };

  std::vector<Entry> entries_;
  std::uint64_t uses_ = 0;
};

}  // namespace vesk::text
