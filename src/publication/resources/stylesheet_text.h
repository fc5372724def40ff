// Style sheets as text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vesk::publication {

struct DecodedStylesheet {
  std::string text;
  // The sheet names no encoding of its own, and is not UTF-8: the document that links it says how it is read.
  bool follows_linking_document = false;
};

// A style sheet's bytes as UTF-8, read as CSS reads a sheet: by its UTF-16 byte-order mark, else by an `@charset` rule
// at its very start, else in `fallback`, the encoding of the document that links it, else as UTF-8. A byte that the
// encoding does not allow becomes U+FFFD, and an encoding that cannot be decoded passes to the next of these. A sheet
// that is valid UTF-8 is UTF-8 whatever it declares, as chapters are, and comes back as it is.
[[nodiscard]] DecodedStylesheet decode_stylesheet(std::string_view bytes,
                                                  std::optional<std::string_view> fallback = {});

}  // namespace vesk::publication
