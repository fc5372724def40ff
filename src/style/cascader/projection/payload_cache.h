// Converts each of the engine's lists once, however many styles share it.
#pragma once

#include <algorithm>
#include <optional>

#include <absl/container/flat_hash_map.h>

#include "css/values/list.h"
#include "style/contract/decoration.h"

namespace vesk::style::projection {

// Lists are known by their address, so the computed styles must outlive the cache.
template <class Payload>
class PayloadCache {
 public:
  // `project` gives an optional payload. A list that is too long is refused unseen; refusals are remembered too.
  template <class Item, class Project>
  std::optional<Payload> get_or_project(const css::List<Item>& list, Project project) {
    const auto [entry, is_new] = payloads_.try_emplace(list.items().data());
    if (is_new && list.size() <= kMaxListLength) entry->second = project(list);
    return entry->second;
  }
  // As above, but a list that is too long is projected by its first `kMaxListLength` items, the way a longer list of
  // shadows or families is drawn by its first ones.
  template <class Item, class Project>
  std::optional<Payload> get_or_project_first(const css::List<Item>& list, Project project) {
    const auto [entry, is_new] = payloads_.try_emplace(list.items().data());
    if (is_new) entry->second = project(list.items().first(std::min(list.size(), kMaxListLength)));
    return entry->second;
  }

 private:
  absl::flat_hash_map<const void*, std::optional<Payload>> payloads_;
};

}  // namespace vesk::style::projection
