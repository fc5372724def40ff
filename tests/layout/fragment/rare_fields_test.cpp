/*
 * Checks two containers for fields that are seldom set: an optional value and a list. Both must
 * behave as plain values, with copies that share nothing and equality that goes by content.
 */
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "layout/fragment/heap_optional.h"
#include "layout/fragment/rare_list.h"

namespace vesk::layout {
namespace {

using ::testing::ElementsAre;

TEST(HeapOptional, IsAValueLikeAnOptional) {
  HeapOptional<std::string> absent;
  HeapOptional<std::string> held = std::optional<std::string>("a");
  EXPECT_FALSE(absent);
  // Converts both ways with std::optional, keeping absence as absence.
  EXPECT_EQ(std::optional<std::string>(absent), std::nullopt);
  EXPECT_EQ(std::optional<std::string>(held), "a");
  EXPECT_EQ(absent.value_or("b"), "b");

  HeapOptional<std::string> copy = held;
  // If copies shared their storage, this append would show up in held.
  copy->append("b");
  EXPECT_EQ(*held, "a") << "a copy holds a value of its own";
  EXPECT_FALSE(copy == held);
  copy = held;
  EXPECT_TRUE(copy == held);
  // Compares directly with a bare value; an absent one equals no value, not even an empty string.
  EXPECT_TRUE(copy == std::string("a"));
  EXPECT_FALSE(absent == std::string());
  EXPECT_TRUE(absent == HeapOptional<std::string>(std::nullopt));
  EXPECT_FALSE(absent == HeapOptional<std::string>(std::string())) << "absent is not empty";

  HeapOptional<std::string> moved = std::move(copy);
  EXPECT_EQ(*moved, "a");
  moved.reset();
  EXPECT_FALSE(moved.has_value());
}

TEST(RareList, ReadsAsTheSpanOfWhatWasPushed) {
  RareList<int> list;
  EXPECT_TRUE(list.empty());
  // An empty list must still give a valid, empty range, so that loops need no check first.
  EXPECT_EQ(list.begin(), list.end());
  EXPECT_TRUE(std::span<const int>(list).empty());
  list.push_back(1);
  list.push_back(2);
  EXPECT_THAT(std::span<const int>(list), ElementsAre(1, 2));
  EXPECT_EQ(list.front(), 1);
  EXPECT_EQ(list.back(), 2);
  EXPECT_EQ(list[1], 2);

  RareList<int> copy = list;
  copy.push_back(3);
  EXPECT_EQ(list.size(), 2U) << "a copy holds elements of its own";
  EXPECT_FALSE(copy == list);
  EXPECT_TRUE(RareList<int>(std::vector<int>{1, 2}) == list);
  // A list made from an empty vector equals one that never held anything.
  EXPECT_TRUE(RareList<int>(std::vector<int>{}) == RareList<int>());
}

}  // namespace
}  // namespace vesk::layout
