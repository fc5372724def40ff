/*
 * Decides on breaks between ASCII characters by table lookup. `ascii_override` settles the end of
 * a row of spaces itself and passes on only pairs of printable characters, as the tables have no
 * entries beyond ASCII.
 */
#include "tessel/break_overrides.h"

#include <array>
#include <string_view>

#include "base/ascii.h"

namespace vesk::tessel {
namespace {

constexpr char32_t kAsciiCount = 0x80;

using AsciiSet = std::array<bool, kAsciiCount>;

// Runs only at compile time, where a member outside ASCII would be an index out of range and fail
// the build.
consteval AsciiSet set_of(std::u32string_view members) {
  AsciiSet set{};
  for (const char32_t c : members) set[c] = true;
  return set;
}

constexpr AsciiSet kClingsToHyphen = set_of(U"!$),./:;?]}");
constexpr AsciiSet kClingsToQuestionMark = set_of(U"!\"'),./:;?]}");
constexpr AsciiSet kOpeningBrackets = set_of(U"(<[{");
constexpr AsciiSet kPartsFromBracket = set_of(U"!\"#%&)*+,.:;=>\\]|}~");

// For two printable ASCII characters.
bool breaks_between(char32_t previous, char32_t current, char32_t before_previous) {
  if (previous == U'?') return !kClingsToQuestionMark[current];
  // Allows a break inside `)(` but not inside `f(`.
  if (previous != U'-') return kOpeningBrackets[current] && kPartsFromBracket[previous];
  // A hyphen before a digit is a minus sign, unless it follows a letter or another digit.
  return is_ascii_digit(current) ? is_ascii_alphanumeric(before_previous) : !kClingsToHyphen[current];
}

}  // namespace

BreakDecision ascii_override(char32_t previous, char32_t current, char32_t before_previous) {
  // Must come before the printable test, which excludes the space. It holds for any `current` but
  // another space, ASCII or not.
  if (previous == U' ' && current != U' ') return BreakDecision::Allow;
  const auto is_printable = [](char32_t c) { return c > U' ' && c < kAsciiCount; };
  if (!is_printable(previous) || !is_printable(current)) return BreakDecision::Undecided;
  return breaks_between(previous, current, before_previous) ? BreakDecision::Allow : BreakDecision::Forbid;
}

}  // namespace vesk::tessel
