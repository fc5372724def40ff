// A place spells its path from the steps it shares with its siblings, and compares and hashes as that path does.
#include "publication/xhtml/source_place.h"

#include <memory>
#include <set>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vesk::publication {
namespace {

// Each call makes a chain of its own, so that no two places share their parents.
SourcePlace place_of(const SourcePath& path) {
  SourcePlace place;
  for (const std::uint32_t step : path) place = SourcePlace(place.share(), step);
  return place;
}

TEST(SourcePlace, SpellsTheStepsOfItsChain) {
  const auto list = SourcePlace(nullptr, 3).share();
  const SourcePlace first(list, 0);
  const SourcePlace second(list, 1);
  const SourcePlace below(second.share(), 7);
  EXPECT_THAT(SourcePlace().path(), ::testing::IsEmpty());
  EXPECT_THAT(first.path(), ::testing::ElementsAre(3, 0));
  EXPECT_THAT(below.path(), ::testing::ElementsAre(3, 1, 7));
  EXPECT_EQ(below.size(), 3U);
  EXPECT_EQ(*below.parent(), second);
  EXPECT_EQ(SourcePlace(nullptr, 4).parent(), nullptr);
  // The body's place is no parent: its children stand at the top.
  EXPECT_EQ(SourcePlace(SourcePlace().share(), 4), SourcePlace(nullptr, 4));
}

TEST(SourcePlace, ComparesAndHashesAsItsPath) {
  struct Case {
    SourcePath a;
    SourcePath b;
  };
  const Case cases[] = {
      {{}, {}},
      {{0}, {0}},
      {{0}, {1}},
      {{2, 5}, {2, 5}},
      {{2, 5}, {2, 6}},
      {{2, 5}, {3, 5}},
      {{2, 5}, {2}},
      {{1, 2, 3}, {1, 2}},
      {{1, 2, 3}, {1, 9, 3}},
      {{4, 0, 0, 9}, {4, 0, 0, 9}},
      // Far apart from their ends.
      {{5, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {5, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {{5, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {6, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  const SourcePlaceHash hash;
  for (const Case& each : cases) {
    const SourcePlace a = place_of(each.a);
    const SourcePlace b = place_of(each.b);
    const bool same = each.a == each.b;
    EXPECT_EQ(a == b, same) << ::testing::PrintToString(each.a) << " " << ::testing::PrintToString(each.b);
    EXPECT_EQ(a == each.b, same) << ::testing::PrintToString(each.a) << " " << ::testing::PrintToString(each.b);
    EXPECT_TRUE(a == each.a);
    EXPECT_EQ(hash(a), hash(each.a));
    if (same) {
      EXPECT_EQ(hash(a), hash(b));
    }
  }
}

// Formatting opened again in every paragraph nests each text under a chain of single children.
TEST(SourcePlace, PlacesThatDifferFarFromTheirEndHashApart) {
  const SourcePlaceHash hash;
  std::set<std::size_t> hashes;
  for (std::uint32_t paragraph = 0; paragraph < 1000; ++paragraph) {
    SourcePath path(120, 0);
    path.push_back(paragraph);
    path.resize(path.size() + 12, 0);
    hashes.insert(hash(place_of(path)));
  }
  EXPECT_EQ(hashes.size(), 1000U);
}

TEST(SourcePlace, LiesInsideEachOfItsProperPrefixes) {
  struct Case {
    SourcePath inner;
    SourcePath outer;
    bool inside;
  };
  const Case cases[] = {
      {{1, 2, 3}, {1, 2}, true},  {{1, 2, 3}, {1}, true},     {{1, 2, 3}, {}, true},   {{1, 2, 3}, {1, 2, 3}, false},
      {{1, 2}, {1, 2, 3}, false}, {{1, 2, 3}, {1, 3}, false}, {{1, 2, 3}, {0}, false}, {{}, {}, false},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(place_of(each.inner).is_inside(place_of(each.outer)), each.inside)
        << ::testing::PrintToString(each.inner) << " in " << ::testing::PrintToString(each.outer);
  }
}

}  // namespace
}  // namespace vesk::publication
