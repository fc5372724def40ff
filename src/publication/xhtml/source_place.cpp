#include "publication/xhtml/source_place.h"

#include <algorithm>

namespace vesk::publication {
namespace {

// Steps are mixed from the last to the first, the order in which a place meets them. Nodes that differ at all mostly
// differ near the end of their paths, so a few steps and the length make a good hash that costs the same at any depth.
constexpr std::size_t kStepsHashed = 8;

std::size_t mix(std::size_t hash, std::uint32_t step) {
  std::uint64_t value = (hash ^ step) * 0x9E3779B97F4A7C15ULL;
  return static_cast<std::size_t>(value ^ (value >> 29));
}

}  // namespace

SourcePlace::SourcePlace(std::shared_ptr<const SourcePlace> parent, std::uint32_t step)
    : parent_(parent && parent->size_ > 0 ? std::move(parent) : nullptr),
      step_(step),
      size_(parent_ ? parent_->size_ + 1 : 1) {}

std::shared_ptr<const SourcePlace> SourcePlace::share() const {
  return size_ == 0 ? nullptr : std::make_shared<const SourcePlace>(*this);
}

SourcePath SourcePlace::path() const {
  SourcePath path(size_);
  std::size_t at = size_;
  for (const SourcePlace* place = this; at > 0; place = place->parent_.get()) path[--at] = place->step_;
  return path;
}

bool SourcePlace::is_inside(const SourcePlace& outer) const {
  if (size_ <= outer.size_) return false;
  if (outer.size_ == 0) return true;
  const SourcePlace* place = this;
  while (place->size_ > outer.size_) place = place->parent_.get();
  return place == &outer || *place == outer;
}

bool SourcePlace::operator==(const SourcePlace& other) const {
  const SourcePlace* a = this;
  const SourcePlace* b = &other;
  if (a->size_ != b->size_) return false;
  // Siblings share their parent, so the walk usually ends at the first step.
  while (a != b && a != nullptr && b != nullptr) {
    if (a->step_ != b->step_) return false;
    if (a->parent_ == b->parent_) return true;
    a = a->parent_.get();
    b = b->parent_.get();
  }
  return a == b;
}

bool SourcePlace::operator==(const SourcePath& path) const {
  if (path.size() != size_) return false;
  std::size_t at = size_;
  for (const SourcePlace* place = this; at > 0; place = place->parent_.get()) {
    if (place->step_ != path[--at]) return false;
  }
  return true;
}

std::size_t SourcePlaceHash::operator()(const SourcePlace& place) const {
  std::size_t hash = place.size();
  std::size_t hashed = 0;
  for (const SourcePlace* each = &place; each != nullptr && each->size() > 0 && hashed < kStepsHashed;
       each = each->parent(), ++hashed) {
    hash = mix(hash, each->last_step());
  }
  return hash;
}

std::size_t SourcePlaceHash::operator()(const SourcePath& path) const {
  std::size_t hash = path.size();
  const std::size_t hashed = std::min(path.size(), kStepsHashed);
  for (auto step = path.rbegin(); step != path.rbegin() + static_cast<std::ptrdiff_t>(hashed); ++step) {
    hash = mix(hash, *step);
  }
  return hash;
}

}  // namespace vesk::publication
