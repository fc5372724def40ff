// Where a text that is not UTF-8 says what it is in: its XML declaration, or else the first `meta` element that names
// an encoding that we know, found as HTML's prescan finds it, however far into the text it stands.
#pragma once

#include <optional>
#include <string_view>

namespace vesk::source {

struct EncodingDeclaration {
  enum class Place : bool { XmlDeclaration, Meta };

  std::string_view label;  // as written, without the white space around it
  Place place = Place::XmlDeclaration;
};

[[nodiscard]] std::optional<EncodingDeclaration> declared_encoding(std::string_view text);

}  // namespace vesk::source
