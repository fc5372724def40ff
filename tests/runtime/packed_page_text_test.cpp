#include "runtime/pages/packed_page_text.h"

#include <random>

#include <gtest/gtest.h>

namespace vesk::runtime {
namespace {

// Words that mostly follow each other, with every way of not doing so mixed in.
SearchPageText random_page(std::mt19937& random) {
  const auto rarely = [&](std::uint32_t most) {
    return static_cast<std::uint32_t>(random() % 12 ? 0 : random() % most);
  };
  SearchPageText page;
  FragmentRunRecord run{.source = 0};
  std::uint32_t source_offset = 0;
  while (page.runs.size() < 300) {
    run.key = {run.key.block + rarely(2), run.key.line + rarely(2), run.key.run + 1 + rarely(2)};
    run.start = run.end + rarely(2);
    run.end = run.start + 5 - rarely(6) + rarely(600);
    run.byte_start += 5 + rarely(600);
    run.paragraph.value += rarely(2);
    run.source += rarely(2);
    run.first_segment = static_cast<std::uint32_t>(page.segments.size());
    run.segment_count = 1 - rarely(2) + rarely(3);
    for (std::uint32_t i = 0; i < run.segment_count; ++i) {
      source_offset = rarely(2) ? 0 : source_offset + 5 + rarely(600);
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
    const SearchPageText unpacked = PackedPageText(page).unpack();
    ASSERT_EQ(unpacked.runs, page.runs);
    ASSERT_EQ(unpacked.segments, page.segments);
  }
}

}  // namespace
}  // namespace vesk::runtime
