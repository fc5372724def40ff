/*
 * Checks byte for byte how a primitive list is encoded: a header first, then each primitive as a
 * two-byte code followed by its fields. Expected bytes are written as short patterns that one
 * helper expands into hex digits, and the encoder's output is turned into hex for the comparison.
 * The remaining tests cover the string lists returned beside the bytes and the error for numbers
 * that are not finite.
 */
#include "render/display_list_wire.h"

#include <limits>
#include <map>

#include <gmock/gmock.h>

#include "base/ascii.h"

namespace vesk::render {
namespace {

using ::testing::ElementsAre;

constexpr ReaderColor kRed = ReaderColor::rgb(255, 0, 0);

// Hex digits, in which `=n` stands for the double n and `red` for that colour.
std::string hex(std::string_view pattern) {
  static const std::map<std::string_view, std::string_view> kWords = {
      {"=0", "0000000000000000"},  {"=1", "000000000000f03f"},
      {"=2", "0000000000000040"},  {"=3", "0000000000000840"},
      {"=4", "0000000000001040"},  {"=10", "0000000000002440"},
      {"=20", "0000000000003440"}, {"red", "010000803f00000000000000000000803f00"},
  };
  std::string digits;
  for (const std::string_view word : split_ascii_whitespace(pattern)) {
    // A word outside the table counts as digits already, so `=3 02000000` gives 0000000000000840
    // and then 02000000. A number the table lacks, such as `=5`, stays as typed and cannot match
    // hex output, so it has to be added above first.
    digits += kWords.contains(word) ? kWords.at(word) : word;
  }
  return digits;
}

ReaderTextRun run_in(std::string stack, ReaderRunPaint paint = {.font_size = 10, .font_weight = 20, .color = kRed}) {
  // Each call makes its own shared string, so two runs with equal stacks hold different pointers.
  // The test that lists each stack once therefore shows that duplicates are found by content.
  paint.family_stack = std::make_shared<const std::string>(std::move(stack));
  return {.text = "hi", .paint = RunPaint(std::move(paint)), .rect = {1, 2, 3, 4}};
}

TEST(DisplayListWire, BeginsWithTagVersionScaleAndCount) {
  const ReaderEncodedDisplayList empty = encode_reader_primitive_list({}).value();
  // The header is 7 bytes of tag, 4 of version, 8 of scale and 4 of count, 23 in all. No scale was
  // given, so the default of 1 is written.
  EXPECT_EQ(to_hex(empty.bytes), hex("5645534b444c31 02000000 =1 00000000"));
  EXPECT_EQ(to_hex(empty.digest), "2a75812d5294d0e2d92d8a4f26ecc54ccc5ab605d3405474023b2870f233c088");

  const ReaderEncodedDisplayList pair =
      encode_reader_primitive_list({{primitive::Save{}, primitive::Restore{}}, 3}).value();
  // Save and Restore have no fields and take only their two-byte codes. Integers go low byte
  // first, so the count 2 is 02000000.
  EXPECT_EQ(to_hex(pair.bytes), hex("5645534b444c31 02000000 =3 02000000 0100 0200"));
  EXPECT_EQ(pair.version, 2U);
  EXPECT_EQ(pair.primitive_count, 2U);
}

TEST(DisplayListWire, WritesEachPrimitive) {
  // Sets the fields that the bare run in the last case leaves out. An optional field is led by a
  // byte, 01 when present and 00 when absent, so the two runs cover both.
  ReaderTextRun full = run_in(
      "s", {.font_size = 10, .font_weight = 20, .italic = true, .color = kRed, .text_shadows = {{kRed, {1, 2}, 3}}});
  full.clusters = {{0, {1, 2}}, {1, {3, 4}}};
  full.line_height = 20;
  full.link = "l";
  full.aux_text = "t";
  full.aux_number = 7;
  // The two flags end up in one byte after the four floats: component_1 adds 2 and alpha adds 8,
  // which gives 0a.
  const ReaderColor unusual{1, 0, 0, 1, {.component_1 = true, .alpha = true}, style::AbsoluteColorSpace::Lab};
  const Path close{path_op::Close{}};

  // Wire order is not always member order: a BoxShadow is built with its offset before its blur
  // but written blur first. Its empty outline is 01 with a count of 0, which differs from having
  // no outline.
  const struct {
    Primitive primitive;
    std::string_view expected;
  } cases[] = {
      {primitive::Translate{1, 2}, "0300 =1 =2"},
      {primitive::Scalar{4}, "0400 =4"},
      {primitive::Transform{{1, 2}, {transform::Rotate{3}, transform::Scale{4, 10}, primitive::Translate{20, 0}}},
       "0500 =1 =2 03000000 01 =3 02 =4 =10 03 =20 =0"},
      {primitive::Clip{{path_op::MoveTo{{1, 2}}, path_op::LineTo{{3, 4}}, path_op::Arc{{10, 20}, {2, 3}, 0, 1},
                        path_op::Ellipse{{10, 20}, {2, 3}}, path_op::Rectangle{{1, 2, 3, 4}}, path_op::Close{}}},
       "0600 06000000 01 =1 =2 02 =3 =4 03 =10 =20 =2 =3 =0 =1 04 =10 =20 =2 =3 05 =1 =2 =3 =4 06"},
      {primitive::FillRect{{1, 2, 3, 4}, kRed}, "0700 =1 =2 =3 =4 red 01"},
      {primitive::FillRect{{1, 2, 3, 4}, unusual, {FillMode::Kind::Frame}},
       "0700 =1 =2 =3 =4 04 0000803f 00000000 00000000 0000803f 0a 02"},
      {primitive::FillPath{close, kRed, FillRule::EvenOdd, {FillMode::Kind::Opaque, {1, 2, 3, 4}}},
       "0800 01000000 06 02 red 03 =1 =2 =3 =4"},
      {primitive::StrokePath{close, kRed, 2}, "0900 01000000 06 =2 red 01 00"},
      {primitive::StrokePath{close, kRed, 2, LineCap::Round, DashPattern{3, 4}}, "0900 01000000 06 =2 red 02 01 =3 =4"},
      {primitive::BoxShadow{close, kRed, {1, 2}, 3, Path()}, "0a00 01000000 06 =3 =1 =2 red 01 00000000"},
      {primitive::Image{"a", {1, 2, 3, 4}, Rect{0, 0, 1, 10}}, "0b00 01000000 61 =1 =2 =3 =4 01 =0 =0 =1 =10 00"},
      {primitive::Image{"a", {1, 2, 3, 4}, {}, TilePlan{{1, 2, 3, 4}, 5, 6}},
       "0b00 01000000 61 =1 =2 =3 =4 00 01 =1 =2 =3 =4 05000000 06000000"},
      {primitive::DecoratedText{full},
       "0c00 02000000 6869 =1 =2 =3 =4 01000000 73 =10 =20 02 red 01000000 =1 =2 =3 red "
       "01 =20 01 01000000 6c 01 01000000 74 01 0700000000000000 02000000 00000000 =1 =2 01000000 =3 =4"},
      {primitive::TextRun{run_in("s")},
       "0d00 02000000 6869 =1 =2 =3 =4 01000000 73 =10 =20 01 red 00000000 00 00 00 00 00000000"},
  };
  for (const auto& [primitive, expected] : cases) {
    const Bytes bytes = encode_reader_primitive_list({{primitive}}).value().bytes;
    // Skips the 23 header bytes, which are the same for each of these one-primitive lists.
    EXPECT_EQ(to_hex(ByteSpan(bytes).subspan(23)), hex(expected)) << expected;
  }
}

TEST(DisplayListWire, ListsEachImageAndFamilyStackOnce) {
  const ReaderEncodedDisplayList encoded =
      encode_reader_primitive_list({{primitive::Image{"é"}, primitive::Image{"z"}, primitive::Image{"z"},
                                     primitive::TextRun{run_in("serif")}, primitive::TextRun{run_in("")},
                                     primitive::TextRun{run_in("serif")}, primitive::DecoratedText{run_in("A")}}})
          .value();
  // The order is by bytes, not by first use: in UTF-8 `é` starts with a byte above `z`. The empty
  // family stack is left out.
  EXPECT_THAT(encoded.image_hrefs, ElementsAre("z", "é"));
  EXPECT_THAT(encoded.family_stacks, ElementsAre("A", "serif"));
}

TEST(DisplayListWire, RefusesNumbersThatAreNotFinite) {
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  ReaderTextRun far = run_in("serif");
  far.clusters = {{0, {0, std::numeric_limits<double>::infinity()}}};
  // One bad number each in the scale, in a colour component and in a text cluster, so the check
  // has to reach nested fields as well as the list itself.
  for (const PrimitiveList& list :
       {PrimitiveList{{}, kNan}, {{primitive::FillRect{.color = {kNan}}}}, {{primitive::TextRun{far}}}}) {
    EXPECT_EQ(encode_reader_primitive_list(list).error().message, "display value contains NaN or infinity");
  }
}

}  // namespace
}  // namespace vesk::render
