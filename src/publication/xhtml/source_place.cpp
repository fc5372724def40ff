/*
 * Builds, hashes and compares paths that are held as chains of places linked to their parents. A
 * hash starts from one seed and is extended by each step from the body down, and `Shared` stores
 * the result for the children. Places and spelled-out paths go through the same two functions, so
 * a change to either hash must keep them in step.
 */
#include "publication/xhtml/source_place.h"

#include <algorithm>

namespace vesk::publication {
namespace {

constexpr std::uint64_t kEmptyPathHash = 0x243F6A8885A308D3ULL;

// The hash of a path one step longer. Both operations are one to one, so no two steps after the same path collide.
std::uint64_t extend(std::uint64_t hash, std::uint32_t step) {
  // The multiplier is odd, so the product can be undone modulo 2^64.
  hash = (hash ^ step) * 0x9E3779B97F4A7C15ULL;
  return hash ^ (hash >> 32);
}

// Spreads every bit over the low ones, which the tables read first.
std::size_t finish(std::uint64_t hash) {
  hash = (hash ^ (hash >> 30)) * 0xBF58476D1CE4E5B9ULL;
  hash = (hash ^ (hash >> 27)) * 0x94D049BB133111EBULL;
  return static_cast<std::size_t>(hash ^ (hash >> 31));
}

}  // namespace

SourcePlace::SourcePlace() = default;

// A shared empty place is dropped, so a child of the body has no parent and size 1 however it was
// made. `size_` reads `parent_`, which must stay declared before it.
SourcePlace::SourcePlace(std::shared_ptr<const Shared> parent, std::uint32_t step)
    : parent_(parent && parent->place().size_ > 0 ? std::move(parent) : nullptr),
      step_(step),
      size_(parent_ ? parent_->place().size_ + 1 : 1) {}

std::shared_ptr<const SourcePlace::Shared> SourcePlace::share() const {
  // Each call makes a new object, so siblings must be given the result of one call to share a
  // parent pointer.
  return size_ == 0 ? nullptr : std::make_shared<const Shared>(*this);
}

std::uint64_t SourcePlace::steps_hash() const {
  if (size_ == 0) return kEmptyPathHash;
  return extend(parent_ ? parent_->steps_hash() : kEmptyPathHash, step_);
}

SourcePath SourcePlace::path() const {
  SourcePath path(size_);
  std::size_t at = size_;
  // Filled from the back: for {2, 5} the 5 is written first, then the 2. The count ends the walk
  // before a null parent is followed.
  for (const SourcePlace* place = this; at > 0; place = place->parent()) path[--at] = place->step_;
  return path;
}

bool SourcePlace::is_inside(const SourcePlace& outer) const {
  if (size_ <= outer.size_) return false;
  // Needed before the climb, which would run past the body's children into a null parent.
  if (outer.size_ == 0) return true;
  const SourcePlace* place = this;
  while (place->size_ > outer.size_) place = place->parent();
  return place == &outer || *place == outer;
}

bool SourcePlace::operator==(const SourcePlace& other) const {
  const SourcePlace* a = this;
  const SourcePlace* b = &other;
  // Unequal hashes settle it cheaply; equal ones do not, so the steps are still compared.
  if (a->size_ != b->size_ || a->steps_hash() != b->steps_hash()) return false;
  // Siblings share their parent, so the walk usually ends at the first step.
  while (a != b && a != nullptr && b != nullptr) {
    if (a->step_ != b->step_) return false;
    if (a->parent_ == b->parent_) return true;
    a = a->parent();
    b = b->parent();
  }
  return a == b;
}

bool SourcePlace::operator==(const SourcePath& path) const {
  if (path.size() != size_) return false;
  std::size_t at = size_;
  for (const SourcePlace* place = this; at > 0; place = place->parent()) {
    if (place->step_ != path[--at]) return false;
  }
  return true;
}

std::size_t SourcePlaceHash::operator()(const SourcePlace& place) const { return finish(place.steps_hash()); }

std::size_t SourcePlaceHash::operator()(const SourcePath& path) const {
  std::uint64_t hash = kEmptyPathHash;
  // {2, 5} extends the seed by 2, then by 5, just as the chain of places does.
  for (const std::uint32_t step : path) hash = extend(hash, step);
  return finish(hash);
}

}  // namespace vesk::publication
