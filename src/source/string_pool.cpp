/*
 * Copies strings one after another into the newest block, opening another when the next does not
 * fit.
 */
#include "source/string_pool.h"

#include <algorithm>

namespace vesk::source {
namespace {

constexpr std::size_t kSmallestBlock = 512;
constexpr std::size_t kLargestBlock = 32 * 1024;

}  // namespace

std::string_view StringPool::store(std::string_view text) {
  if (text.empty()) return "";
  if (blocks_.empty() || text.size() > last_block_size_ - last_block_used_) {
    // Sizes go 512, 1024 and so on up to 32 KiB; a longer text gets a block of exactly its own
    // size.
    last_block_size_ = std::max(text.size(), std::clamp(2 * last_block_size_, kSmallestBlock, kLargestBlock));
    last_block_used_ = 0;
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(last_block_size_));
  }
  char* const start = blocks_.back().get() + last_block_used_;
  last_block_used_ += text.copy(start, text.size());
  return {start, text.size()};
}

}  // namespace vesk::source
