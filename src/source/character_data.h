// Makes a text's characters and references acceptable to an XML parser.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vesk::source {

// Removes control characters and references to what XML has no character for, resolves HTML's named references, and
// escapes every "&" that starts no reference. Comments, CDATA sections and processing instructions are left alone.
// Gives nothing when the text needs no change.
[[nodiscard]] std::optional<std::string> sanitize_character_data(std::string_view text);

// Whether sanitising may remove a character or a reference from the text, and so join what stood around it.
[[nodiscard]] bool may_lose_characters(std::string_view text);

}  // namespace vesk::source
