// How the document model holds a node's path. A path is the parent's path followed by one step, so a place keeps its
// last step and shares its parent's place with its siblings: a node costs the same however deep it stands, and the
// whole path is spelled out only where it leaves the engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vesk::publication {

// Names a node of a chapter for good; hosts store these. It is the parent's path followed by the number of nodes that
// the parent's list held when the node was made. A node lifted out of an inline element keeps the path it had inside
// that element, so a path need not be the node's position in the final lists.
using SourcePath = std::vector<std::uint32_t>;

class SourcePlace {
 public:
  // A place that children hang from. It keeps the hash of its path, which each child grows by its own step, so that a
  // place need not keep one of its own.
  class Shared;

  // The empty path, which is the body's.
  SourcePlace();
  // The step below `parent`; a null parent is the body.
  SourcePlace(std::shared_ptr<const Shared> parent, std::uint32_t step);

  [[nodiscard]] std::size_t size() const { return size_; }
  // Null at the body and for the body's children.
  [[nodiscard]] const SourcePlace* parent() const;
  // The place itself, shared, for its children to hang from.
  [[nodiscard]] std::shared_ptr<const Shared> share() const;
  // Grown from the parent's with each step, so that a deep place hashes as quickly as a shallow one.
  [[nodiscard]] std::uint64_t steps_hash() const;

  [[nodiscard]] SourcePath path() const;
  // Whether the place lies strictly inside `outer`.
  [[nodiscard]] bool is_inside(const SourcePlace& outer) const;

  bool operator==(const SourcePlace& other) const;
  bool operator==(const SourcePath& path) const;

 private:
  std::shared_ptr<const Shared> parent_;
  std::uint32_t step_ = 0;
  std::uint32_t size_ = 0;
};

class SourcePlace::Shared {
 public:
  explicit Shared(const SourcePlace& place) : place_(place), steps_hash_(place.steps_hash()) {}

  [[nodiscard]] const SourcePlace& place() const { return place_; }
  [[nodiscard]] std::uint64_t steps_hash() const { return steps_hash_; }

 private:
  SourcePlace place_;
  std::uint64_t steps_hash_;
};

inline const SourcePlace* SourcePlace::parent() const { return parent_ ? &parent_->place() : nullptr; }

// Hashes a place and the path that it spells alike, so that a table of places can be asked with a path.
struct SourcePlaceHash {
  using is_transparent = void;
  std::size_t operator()(const SourcePlace& place) const;
  std::size_t operator()(const SourcePath& path) const;
};

struct SourcePlaceEqual {
  using is_transparent = void;
  bool operator()(const SourcePlace& a, const SourcePlace& b) const { return a == b; }
  bool operator()(const SourcePlace& a, const SourcePath& b) const { return a == b; }
  bool operator()(const SourcePath& a, const SourcePlace& b) const { return b == a; }
};

}  // namespace vesk::publication
