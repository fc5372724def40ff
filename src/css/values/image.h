// Computed images (CSS Images Level 3).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vesk::css {

class ValueParser;

struct Image {
  enum class Kind : std::uint8_t {
    None,
    Url,
    UnresolvedUrl,  // a url() that is empty or no valid URL
    Generated,      // a gradient, an image set or a cross-fade
  };

  Kind kind = Kind::None;
  std::string url;  // absolute

  bool operator==(const Image&) const = default;
};

// An image or `none`.
std::optional<Image> parse_image(ValueParser& parser);

}  // namespace vesk::css
