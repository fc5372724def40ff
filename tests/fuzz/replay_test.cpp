// Runs every fuzz target on its seeds and on the inputs that once made it fail.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "fuzz/target.h"

namespace vesk::fuzz {
namespace {

class Replay : public ::testing::TestWithParam<const Target*> {};

TEST_P(Replay, SeedsAndFindings) {
  const Target& target = *GetParam();
  std::size_t count = 0;
  for (const Bytes& seed : target.make_seeds()) {
    // Generated seeds have no file name, so a failure names them by position, starting at 1.
    ++count;
    EXPECT_NO_THROW(target.run(seed)) << "seed " << count;
  }
  for (const char* kind : {"seeds", "findings"}) {
    const auto folder = std::filesystem::path(VESK_FUZZ_DIR) / kind / target.name;
    // A target may have no folder of either kind, for instance when nothing has been found for it.
    if (!exists(folder)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      std::ifstream file(entry.path(), std::ios::binary);
      ASSERT_TRUE(file) << entry;
      EXPECT_NO_THROW(target.run(Bytes(std::istreambuf_iterator(file), {}))) << entry;
      ++count;
    }
  }
  // Without this check a target with no seeds and no files would pass without having run once.
  EXPECT_GT(count, 0U);
}

// The target's name becomes part of the test's name, so it has to be unique and made of letters,
// digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Fuzz, Replay, ::testing::ValuesIn(targets().begin(), targets().end()),
                         [](const auto& test) { return std::string(test.param->name); });

}  // namespace
}  // namespace vesk::fuzz
