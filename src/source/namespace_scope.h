// The prefixes in scope while a document is read (Namespaces in XML 1.0). Each URI is stored once, so equal
// ones have equal addresses, and resolving a name costs the same however long its URI is.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include <absl/container/flat_hash_map.h>
#include <absl/container/flat_hash_set.h>

#include "source/string_pool.h"

namespace vesk::source {

class NamespaceScope {
 public:
  explicit NamespaceScope(StringPool& strings);

  // Binds a prefix, or with the empty prefix the default namespace, for the element at `depth` and what it holds.
  // False for a binding that the standard forbids.
  [[nodiscard]] bool declare(std::string_view prefix, std::string_view uri, std::size_t depth);
  // Ends the bindings of the element at `depth`.
  void leave(std::size_t depth);

  [[nodiscard]] std::string_view default_namespace() const { return default_namespace_; }
  [[nodiscard]] std::optional<std::string_view> resolve(std::string_view prefix) const;

 private:
  struct Shadowed {
    std::string_view prefix;
    std::string_view uri;  // empty: it was unbound
    std::size_t depth;
  };

  [[nodiscard]] std::string_view intern(std::string_view text);
  [[nodiscard]] std::string_view& binding(std::string_view prefix);

  StringPool& strings_;
  absl::flat_hash_set<std::string_view> interned_;
  std::string_view default_namespace_;
  absl::flat_hash_map<std::string_view, std::string_view> prefixes_;
  std::vector<Shadowed> shadowed_;
};

}  // namespace vesk::source
