/*
 * Writes text and floating-point numbers for messages. Text is first made valid UTF-8, then
 * escaped character by character; numbers take their digits from shortest_decimal and gain a point
 * where they lack one.
 */
#include "base/debug_form.h"

#include <cmath>

#include <fmt/core.h>
#include <unicode/uchar.h>

#include "base/number.h"
#include "base/utf8.h"

namespace vesk {
namespace {

bool is_printable(char32_t c) {
  // Control, format, unassigned and separator characters count as invisible. The plain space is a
  // separator as well, so it is let through first.
  return c == ' ' || !(U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_C_MASK | U_GC_Z_MASK));
}

void append_escaped(std::string& text, char32_t c) {
  switch (c) {
    case '\\': text += "\\\\"; return;
    case '"': text += "\\\""; return;
    case '\t': text += "\\t"; return;
    case '\r': text += "\\r"; return;
    case '\n': text += "\\n"; return;
    case '\0': text += "\\0"; return;
    default: text += is_printable(c) ? to_utf8(c) : fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(c));
  }
}

std::string with_point(std::floating_point auto value) {
  const std::string digits = shortest_decimal(value);
  // Infinities and NaN stay bare words, without ".0".
  return std::isfinite(value) && !digits.contains('.') ? digits + ".0" : digits;
}

}  // namespace

std::string Quoted::operator()(std::string_view text) const {
  const std::string valid = to_utf8_lossy(text);
  std::string escaped = "\"";
  for (const Utf8Char c : Chars(valid)) append_escaped(escaped, c.value);
  return escaped + '"';
}

std::string debug_form(double value) { return with_point(value); }
// Not widened to double, which would print 0.1f as 0.10000000149011612 instead of 0.1.
std::string debug_form(float value) { return with_point(value); }

}  // namespace vesk
