// Random pieces of a chapter, drawn from a grammar of what layout and painting treat differently.
#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <string_view>

namespace vesk::fuzz {

class MarkupGenerator {
 public:
  explicit MarkupGenerator(unsigned seed) : random_(seed) {}

  // `limit` is above 0.
  std::size_t below(std::size_t limit) { return random_() % limit; }

  // The text with each "$name;" replaced by a random piece of that kind. markup_generator.cpp has the names.
  std::string expand(std::string_view pattern, int depth = 0);

 private:
  std::mt19937 random_;
};

}  // namespace vesk::fuzz
