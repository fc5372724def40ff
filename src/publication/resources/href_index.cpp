#include "publication/resources/href_index.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <absl/container/flat_hash_map.h>

#include "base/ascii.h"
#include "publication/resources/paths.h"
#include "source/string_pool.h"

namespace vesk::publication {
namespace {

// The resources that fit a key in one way.
struct Match {
  std::size_t count = 0;
  std::size_t index = 0;  // meaningful when there is exactly one

  void add(std::size_t resource) {
    ++count;
    index = resource;
  }
  [[nodiscard]] std::optional<std::size_t> unique() const { return count == 1 ? std::optional(index) : std::nullopt; }
};

// Paths by their segments from last to first, so that one walk meets every ending of a path.
class PathEndings {
 public:
  void insert(std::string_view path, std::size_t resource) {
    const std::vector<std::string_view> segments = split(path, '/');
    std::size_t ending = kRoot;
    for (auto segment = segments.rbegin(); segment != segments.rend(); ++segment) {
      auto edge = edges_.find(Edge{ending, *segment});
      if (edge == edges_.end()) {
        edge = edges_.emplace(Edge{ending, segments_.store(*segment)}, endings_.size()).first;
        endings_.emplace_back();
      }
      ending = edge->second;
      endings_[ending].of_any_path.add(resource);
    }
    endings_[ending].whole_path.add(resource);
  }

  // The first of these that anything fits decides: the path itself; the path without its leading "../"; longer paths
  // that end in that; ever shorter endings of it; its file name in any directory.
  [[nodiscard]] Match find(std::string_view path) const {
    const std::vector<std::string_view> segments = split(path, '/');
    const std::vector<const Ending*> known = known_endings(segments);
    if (known.empty()) return {};
    if (known.size() == segments.size() && known.back()->whole_path.count > 0) return known.back()->whole_path;

    std::size_t length = segments.size();
    while (length > 1 && segments[segments.size() - length] == "..") --length;
    if (length <= known.size()) {
      const Ending& ending = *known[length - 1];
      return ending.whole_path.count > 0 ? ending.whole_path : ending.of_any_path;
    }
    const auto shorter =
        std::find_if(known.rbegin(), known.rend(), [](const Ending* ending) { return ending->whole_path.count > 0; });
    return shorter != known.rend() ? (*shorter)->whole_path : known.front()->of_any_path;
  }

 private:
  struct Ending {
    Match whole_path;   // paths that are just this
    Match of_any_path;  // paths that are this or end in it
  };
  using Edge = std::pair<std::size_t, std::string_view>;  // an ending, and the segment before it
  static constexpr std::size_t kRoot = 0;

  // Shortest first, for as long as some path shares them.
  [[nodiscard]] std::vector<const Ending*> known_endings(const std::vector<std::string_view>& segments) const {
    std::vector<const Ending*> known;
    std::size_t ending = kRoot;
    for (auto segment = segments.rbegin(); segment != segments.rend(); ++segment) {
      const auto edge = edges_.find(Edge{ending, *segment});
      if (edge == edges_.end()) break;
      ending = edge->second;
      known.push_back(&endings_[ending]);
    }
    return known;
  }

  std::vector<Ending> endings_ = std::vector<Ending>(1);
  absl::flat_hash_map<Edge, std::size_t> edges_;
  source::StringPool segments_;
};

}  // namespace

struct ResourceHrefIndex::Maps {
  absl::flat_hash_map<std::string, std::size_t> exact;
  PathEndings as_written;
  PathEndings decoded;
};

ResourceHrefIndex::ResourceHrefIndex() : maps_(std::make_unique<Maps>()) {}
ResourceHrefIndex::ResourceHrefIndex(ResourceHrefIndex&&) noexcept = default;
ResourceHrefIndex& ResourceHrefIndex::operator=(ResourceHrefIndex&&) noexcept = default;
ResourceHrefIndex::~ResourceHrefIndex() = default;

void ResourceHrefIndex::insert(std::string_view href, std::size_t index) {
  if (!maps_->exact.try_emplace(std::string(href), index).second) return;
  const std::string_view path = source_path(href);
  const auto decoded = percent_decode_utf8(path);
  maps_->as_written.insert(path, index);
  maps_->decoded.insert(decoded ? *decoded : path, index);
}

std::optional<std::size_t> ResourceHrefIndex::resolve(std::string_view href) const {
  if (const auto exact = maps_->exact.find(std::string(href)); exact != maps_->exact.end()) return exact->second;
  const std::string_view path = source_path(href);
  if (const Match match = maps_->as_written.find(path); match.count > 0) return match.unique();
  const auto decoded = percent_decode_utf8(path);
  return decoded ? maps_->decoded.find(*decoded).unique() : std::nullopt;
}

}  // namespace vesk::publication
