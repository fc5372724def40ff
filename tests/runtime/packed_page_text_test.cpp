#include "runtime/pages/packed_page_text.h"

#include <algorithm>
#include <random>

#include <gtest/gtest.h>

namespace vesk::runtime {
namespace {

// Words that mostly follow each other in their line, or begin the next line, often in the next paragraph or text
// node, with every way of not doing so mixed in.
SearchPageText random_page(std::mt19937& random) {
  const auto rarely = [&](std::uint32_t most) {
    return static_cast<std::uint32_t>(random() % 12 ? 0 : random() % most);
  };
  const auto often = [&] { return random() % 3 == 0; };
  SearchPageText page;
  FragmentRunRecord run{.source = 0};
  std::uint32_t source_offset = 0;
  while (page.runs.size() < 300) {
    const bool starts_line = often();
    const bool next_source = starts_line && often();
    run.key = {run.key.block + rarely(2), run.key.line + (starts_line ? 1 : 0) + rarely(2),
               starts_line ? rarely(2) : run.key.run + 1 + rarely(2)};
    run.start = run.end + (starts_line ? 1 : 0) + rarely(2);
    run.end = run.start + 5 - rarely(6) + rarely(600);
    run.byte_start += 5 + rarely(600);
    run.paragraph.value += (starts_line && often() ? 2 : 0) + rarely(100);
    run.source += (next_source ? 1 : 0) + rarely(2);
    run.first_segment = static_cast<std::uint32_t>(page.segments.size());
    run.segment_count = 1 - rarely(2) + rarely(3);
    for (std::uint32_t i = 0; i < run.segment_count; ++i) {
      source_offset = rarely(2) || (next_source && i == 0) ? rarely(300) : source_offset + 5 + rarely(600);
      page.segments.push_back({rarely(3), source_offset, 4 + rarely(600)});
    }
    page.runs.push_back(run);
  }
  return page;
}

TEST(PackedPageText, ComesBackAsItWas) {
  std::mt19937 random(1);
  for (int round = 0; round < 100; ++round) {
    const SearchPageText page = round == 0 ? SearchPageText{} : random_page(random);
    const PackedPageText packed(page);
    const SearchPageText unpacked = packed.unpack();
    ASSERT_EQ(unpacked.runs, page.runs);
    ASSERT_EQ(unpacked.segments, page.segments);
    ASSERT_EQ(packed.run_count(), page.runs.size());
    auto run = packed.runs().begin();
    for (std::size_t index = 0; index < page.runs.size(); ++index) {
      // A copy reads its own run, whatever the one it was copied from goes on to.
      const auto held = run;
      ++run;
      ASSERT_EQ(*held, page.runs[index]);
      ASSERT_TRUE(std::ranges::equal(held.segments(), page.segments_of(page.runs[index])));
    }
    ASSERT_TRUE(run == std::default_sentinel);
  }
}

}  // namespace
}  // namespace vesk::runtime
