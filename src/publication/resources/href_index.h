#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

namespace vesk::publication {

// Finds a resource by an href as books write them: with a query or fragment, percent-encoded or not, with a stray
// leading "../", with leading directories missing or added, or with nothing right but the file name. An href that
// fits two resources equally well finds neither.
class ResourceHrefIndex {
 public:
  ResourceHrefIndex();
  ResourceHrefIndex(ResourceHrefIndex&&) noexcept;
  ResourceHrefIndex& operator=(ResourceHrefIndex&&) noexcept;
  ~ResourceHrefIndex();

  // The first registration of an href wins.
  void insert(std::string_view href, std::size_t index);

  [[nodiscard]] std::optional<std::size_t> resolve(std::string_view href) const;

 private:
  struct Maps;
  std::unique_ptr<Maps> maps_;
};

}  // namespace vesk::publication
