/*
 * Checks the numeric helpers, the digests, the byte writer and the error-passing macros against
 * exact values. Most cases sit at an edge: the first value out of range, a tie in rounding, a
 * write that runs past the end. The tests are independent of each other.
 */
#include <gmock/gmock.h>

#include "base/arithmetic.h"
#include "base/byte_writer.h"
#include "base/fnv.h"
#include "base/number.h"
#include "base/result.h"
#include "base/sha256.h"

namespace vesk {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(Number, ParsesTheWholeTextOrNothing) {
  // Out-of-range exponents are not errors: they give infinity or zero, as the nearest
  // representable value would.
  const std::pair<std::string_view, double> good[] = {{"+1.5", 1.5},        {".5e1", 5},   {"5.", 5},
                                                      {"1e999", kInfinity}, {"1e-999", 0}, {"-Inf", -kInfinity}};
  for (const auto& [text, value] : good) EXPECT_EQ(parse_double(text), value) << text;
  for (const auto* text : {"", ".", " 1", "1 ", "1e", "+-1", "0x10", "1,5"}) EXPECT_FALSE(parse_double(text)) << text;

  EXPECT_EQ(parse_integer<std::uint8_t>("+255"), 255);
  for (const auto* text : {"", "+", "256", "-0", "1a"}) EXPECT_FALSE(parse_integer<std::uint8_t>(text)) << text;
}

TEST(Number, ReadsAnAttributesIntegerAsMarkupDoes) {
  // Unlike parse_integer, this reader skips leading white space, stops at the first character that
  // is not a digit, and clamps to the 32-bit range. The minimum is written as a subtraction
  // because 2147483648 does not fit an int before the minus sign is applied.
  const std::pair<std::string_view, std::int32_t> good[] = {{"7", 7},
                                                            {" \t\n+7px", 7},
                                                            {"-7 ", -7},
                                                            {"007.9", 7},
                                                            {"-0", 0},
                                                            {"99999999999", 2147483647},
                                                            {"-2147483648", -2147483647 - 1},
                                                            {"-99999999999", -2147483647 - 1}};
  for (const auto& [text, value] : good) EXPECT_EQ(parse_html_integer(text), value) << text;
  // The escape takes exactly four hex digits, so the last text is a no-break space followed by 7,
  // and that space is not among those skipped.
  for (const auto* text : {"", " ", "+", "-", "+-1", "x7", ".5", "\u00a07"})
    EXPECT_FALSE(parse_html_integer(text)) << text;
}

TEST(Number, PrintsTheFewestDigitsWithoutAnExponent) {
  // The digits are the fewest for the argument's own type, so the f suffix matters: 0.1f widened
  // to double would need many more.
  EXPECT_EQ(shortest_decimal(0.1f), "0.1");
  EXPECT_EQ(shortest_decimal(-0.0), "-0");
  EXPECT_EQ(shortest_decimal(1.25e-7), "0.000000125");
  EXPECT_EQ(shortest_decimal(-1.5e20f), "-150000000000000000000");
  EXPECT_EQ(shortest_decimal(12345678901234568.0), "12345678901234568");
}

TEST(Arithmetic, Saturates) {
  EXPECT_EQ(saturating_cast<std::int64_t>(9.3e18), INT64_MAX);
  // The float is exactly 2^31, one more than INT32_MAX.
  EXPECT_EQ(saturating_cast<std::int32_t>(2147483648.0f), INT32_MAX);
  EXPECT_EQ(saturating_cast<std::uint32_t>(-kInfinity), 0u);
  EXPECT_EQ(saturating_cast<int>(std::nan("")), 0);
  EXPECT_EQ(saturating_cast<int>(-2.9), -2);
  EXPECT_EQ(saturating_sub(3u, 4u), 0u);
  EXPECT_EQ(saturating_add(INT32_MIN, -1), INT32_MIN);
  // The input lies halfway between 0 and -1/64, and the tie goes away from zero.
  EXPECT_EQ(round_to_grid(-1.0 / 128), -1.0 / 64);
}

TEST(Digests, MatchThePublishedVectors) {
  EXPECT_EQ(to_hex(sha256(as_bytes("abc"))), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  Fnv1a fingerprint;
  fingerprint.add_bytes("foobar");
  EXPECT_EQ(fingerprint.value(), 0x85944171f73967e8u);
}

TEST(ByteWriter, IsLittleEndian) {
  ByteWriter writer;
  writer.u16(0);
  writer.f32(1);
  writer.patch<std::uint16_t>(0, 0x1234);
  // The writer holds 2 + 4 = 6 bytes: the patched 0x1234 as 34 12, then 1.0f, 0x3F800000, as 00 00
  // 80 3f.
  EXPECT_EQ(to_hex(writer.bytes()), "34120000803f");
  // Four bytes from offset 3 would end at 7, past the 6 written; a patch cannot extend the buffer.
  EXPECT_THROW(writer.patch<std::uint32_t>(3, 0), InvariantStop);
}

TEST(Result, PassesTheFirstErrorUp) {
  using Result = std::expected<int, std::string>;
  const auto add = [](Result a, Result b, Result c) -> Result {
    VESK_TRY(sum, a);
    // Only the error of b matters here: its value, 2, is dropped, so the sum below is 1 + 4 = 5.
    // With errors in both b and c the function has returned before c is looked at.
    VESK_CHECK(b);
    int addend = 0;
    VESK_ASSIGN(addend, c);
    return sum + addend;
  };
  EXPECT_EQ(add(1, 2, 4).value(), 5);
  EXPECT_EQ(add(1, std::unexpected("b"), std::unexpected("c")).error(), "b");
}

}  // namespace
}  // namespace vesk
