#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace vesk::source {

// Keeps many small strings in a few large blocks. A stored string never moves, even when the pool does.
class StringPool {
 public:
  [[nodiscard]] std::string_view store(std::string_view text);

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t last_block_size_ = 0;
  std::size_t last_block_used_ = 0;
};

}  // namespace vesk::source
