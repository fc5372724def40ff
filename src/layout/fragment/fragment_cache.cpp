/*
 * Answers a layout from memory when its key is known, and otherwise runs the context and stores
 * the result with an estimate of the memory it takes. `entries_` holds the results in order of use
 * and `index_` points into it, so these two and `used_bytes_` have to change together. A result
 * larger than the whole budget goes to the single slot `oversized_` instead, which `used_bytes_`
 * leaves out.
 */
#include "layout/fragment/fragment_cache.h"

#include <bit>
#include <cstddef>
#include <utility>

#include <absl/container/inlined_vector.h>

#include "base/overloaded.h"
#include "base/result.h"
#include "layout/fragment/formatting_tree.h"

namespace vesk::layout {
namespace {

template <typename T>
std::size_t allocated_bytes(const std::vector<T>& values) {
  // Capacity rather than size, since spare room is allocated too.
  return values.capacity() * sizeof(T);
}

// What the list holds in place is counted with the record that holds it.
template <typename T, std::size_t N>
std::size_t allocated_bytes(const absl::InlinedVector<T, N>& values) {
  return values.capacity() > N ? values.capacity() * sizeof(T) : 0;
}

std::size_t heap_bytes(const BoxFragment& box);

std::size_t heap_bytes(const LineFragment& line) {
  if (!line.content) return 0;
  const LineContent& content = *line.content;
  std::size_t bytes = sizeof content + allocated_bytes(content.children) + allocated_bytes(content.clusters) +
                      allocated_bytes(content.details);
  for (const InlineFragment& child : content.children) {
    // An inline-block's own record already lies in the storage of `children`, so only what it
    // holds on the heap is added.
    if (const auto* inline_block = std::get_if<BoxFragment>(&child)) bytes += heap_bytes(*inline_block);
  }
  return bytes;
}

std::size_t heap_bytes(const BoxFragment& box) {
  std::size_t bytes = allocated_bytes(box.children);
  for (const Fragment& child : box.children) bytes += match(child, [](const auto& kind) { return heap_bytes(kind); });
  return bytes;
}

}  // namespace

LayoutResult<std::shared_ptr<const BoxFragment>> FragmentCache::layout(FormattingContext& context,
                                                                       const FormattingTree& tree,
                                                                       FormattingNodeId node,
                                                                       const LayoutConstraints& constraints,
                                                                       const CancelFlag& cancel) {
  const Key key = key_of(tree, node, constraints);
  if (auto known = find(key)) return known;

  VESK_TRY(outcome, context.layout(tree, node, constraints, nullptr, cancel));
  auto fragment = std::make_shared<const BoxFragment>(std::move(outcome.fragment));
  insert({key, fragment, sizeof(Entry) + sizeof(BoxFragment) + heap_bytes(*fragment)});
  return fragment;
}

void FragmentCache::clear() {
  index_.clear();
  entries_.clear();
  oversized_.reset();
  used_bytes_ = 0;
}

FragmentCache::Key FragmentCache::key_of(const FormattingTree& tree, FormattingNodeId node,
                                         const LayoutConstraints& constraints) {
  // The binding has to name every member, so a constraint added later fails to compile here until
  // the key is revisited.
  const auto& [available, fragmentainer, intrusion, fixed, inline_size] = constraints;
  // Bit patterns keep 0.0 and -0.0 apart and let a NaN match the same NaN.
  const auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
  // Absent values enter the key as 0, and these bits tell them from a real 0: with only
  // `available` and `fixed` set, `present` is 1 | 8 = 9.
  const unsigned present =
      (available ? 1U : 0U) | (fragmentainer ? 2U : 0U) | (intrusion ? 4U : 0U) | (fixed ? 8U : 0U);
  const FloatIntrusion insets = intrusion.value_or(FloatIntrusion{});
  return {tree.fingerprint(),
          node.value,
          present,
          bits(available.value_or(0)),
          bits(fragmentainer.value_or(0)),
          bits(insets.left),
          bits(insets.right),
          bits(insets.until),
          bits(fixed.value_or(0)),
          bits(inline_size)};
}

std::shared_ptr<const BoxFragment> FragmentCache::find(const Key& key) {
  if (oversized_ && oversized_->key == key) return oversized_->fragment;
  const auto found = index_.find(key);
  if (found == index_.end()) return nullptr;
  // Splicing moves the entry to the front without invalidating the iterator that `index_` holds.
  entries_.splice(entries_.begin(), entries_, found->second);
  return found->second->fragment;
}

void FragmentCache::insert(Entry entry) {
  if (entry.cost > budget_bytes_) {
    oversized_ = std::move(entry);
    return;
  }
  // The cost fits the budget by now, so the loop ends at the latest with an empty list and
  // `used_bytes_` at 0. With a budget of 100, 90 used and a cost of 30, entries leave from the
  // back until at most 70 is used.
  while (used_bytes_ + entry.cost > budget_bytes_) {
    used_bytes_ -= entries_.back().cost;
    // The key is read from the entry itself, so the index lets go before the entry is destroyed.
    index_.erase(entries_.back().key);
    entries_.pop_back();
  }
  used_bytes_ += entry.cost;
  entries_.push_front(std::move(entry));
  index_.emplace(entries_.front().key, entries_.begin());
}

}  // namespace vesk::layout
