/*
 * Checks the two steps of placing ruby text when a base is split over pieces: which words of the
 * annotation go to a piece, and where their clusters stand over it.
 */
#include "layout/fragment/ruby_allocation.h"

#include <limits>

#include <gtest/gtest.h>

#include "base/utf8.h"

namespace vesk::layout {
namespace {

TEST(RubyAllocation, GivesEachWordToThePieceUnderItsCentre) {
  // Used as the upper bound of the last piece, so that it takes all that is left.
  constexpr double kRest = std::numeric_limits<double>::infinity();
  const struct {
    std::string_view annotation;
    double from, to;
    std::string_view part;
  } cases[] = {
      {"ab cd", 0, 0.5, "ab"},      {"ab cd", 0.5, kRest, "cd"},       {" ab  cd ", 0, kRest, "ab  cd"},
      {"かんじ", 0, 0.5, "かんじ"}, {"かんじ", 0.5, kRest, ""},        {"   ", 0, kRest, ""},
      {"", 0, kRest, ""},           {"とう きょう", 0.5, 1, "きょう"},
  };
  for (const auto& [annotation, from, to, part] : cases)
    EXPECT_EQ(allocate_ruby_annotation(annotation, from, to), part) << annotation << " from " << from;
}

TEST(RubyAllocation, SpacesAnAnnotationOverItsBase) {
  const struct {
    std::string_view why, text;
    RubyAlign align;
    double base_width;
    // Three clusters 10 wide start at 100. Around, on a base of 42, shares the slack of 12 as 4
    // between characters and 2 at each end. On 130 the ends stop at 10, leaving 80 for two gaps of
    // 40.
    std::vector<double> positions;
  } cases[] = {
      {"no slack", "あいう", RubyAlign::SpaceAround, 20, {100, 110, 120}},
      {"start", "あいう", RubyAlign::Start, 40, {100, 110, 120}},
      {"centre", "あいう", RubyAlign::Center, 40, {105, 115, 125}},
      {"between", "あいう", RubyAlign::SpaceBetween, 40, {100, 115, 130}},
      {"around", "あいう", RubyAlign::SpaceAround, 42, {102, 116, 130}},
      {"the ends take one character at most", "あいう", RubyAlign::SpaceAround, 130, {110, 160, 210}},
      {"Latin is centred", "a c", RubyAlign::SpaceBetween, 40, {105, 115, 125}},
      {"no gap between narrow characters", "abう", RubyAlign::SpaceBetween, 40, {100, 110, 130}},
      {"nothing to place", "", RubyAlign::Center, 40, {}},
  };
  for (const auto& [why, text, align, base_width, positions] : cases) {
    std::vector<ClusterPosition> clusters;
    // One cluster to a character, 10 apart, with its byte offset: 0, 3 and 6 for the kana.
    for (const Utf8Char c : Chars(text))
      clusters.push_back({10.0 * static_cast<double>(clusters.size()), static_cast<std::uint32_t>(c.offset)});
    const AnnotationPiece piece{.text = text, .clusters = clusters, .advance = 30, .font_size = 10};
    EXPECT_EQ(distribute_ruby_annotation(piece, align, 100, base_width), positions) << why;
  }
}

}  // namespace
}  // namespace vesk::layout
