/*
 * Compares bytes to find where two hrefs part, then steps back to the start of that UTF-8
 * character and compares the whole character.
 */
#include "publication/resources/href_order.h"

#include <algorithm>

#include "base/ascii.h"
#include "base/utf8.h"

namespace vesk::publication {
namespace {

constexpr char32_t fold(char32_t c) { return is_ascii_upper(c) ? c - 'A' + 'a' : c; }

}  // namespace

std::strong_ordering compare_fixture_href(std::string_view a, std::string_view b) {
  // The first byte that differs lies in the first character that differs.
  std::size_t at = static_cast<std::size_t>(std::ranges::mismatch(a, b).in1 - a.begin());
  // Either the texts are equal or one starts the other, so their sizes decide.
  if (at == a.size() || at == b.size()) return a.size() <=> b.size();
  while (at > 0 && is_utf8_continuation(a[at])) --at;

  const char32_t x = char_at(a, at).value;
  const char32_t y = char_at(b, at).value;
  if (fold(x) != fold(y)) return fold(x) <=> fold(y);
  // They differ only in case here, so exactly one is the small letter.
  return is_ascii_lower(x) ? std::strong_ordering::less : std::strong_ordering::greater;
}

}  // namespace vesk::publication
