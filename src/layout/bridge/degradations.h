// The notes on what a chapter asks for and does not get: each text once, in the order in which it was first met.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <absl/container/flat_hash_set.h>
#include <fmt/core.h>

namespace vesk::layout {

class Degradations {
 public:
  template <class... Args>
  void add(fmt::format_string<Args...> text, Args&&... args) {
    std::string message = fmt::format(text, std::forward<Args>(args)...);
    if (seen_.insert(message).second) messages_.push_back(std::move(message));
  }

  std::vector<std::string> take() && { return std::move(messages_); }

 private:
  absl::flat_hash_set<std::string> seen_;
  std::vector<std::string> messages_;
};

}  // namespace vesk::layout
