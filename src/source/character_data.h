// Makes a text's characters and references acceptable to an XML parser.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vesk::source {

// How numeric references are read: as XML has them, or as HTML, which reads those from 128 to 159 as windows-1252's
// characters.
enum class References : std::uint8_t { Xml, Html };

// Removes control characters and references to what XML has no character for, resolves HTML's named references, also
// those that HTML reads without a ";", and escapes every "&" that starts no reference. References to `own_entities`,
// which the text declares, are left to the parser. Comments, CDATA sections and processing instructions are left
// alone. Gives nothing when the text needs no change.
[[nodiscard]] std::optional<std::string> sanitize_character_data(std::string_view text,
                                                                 References references = References::Xml,
                                                                 std::span<const std::string_view> own_entities = {});

// Whether sanitising may remove a character or a reference from the text, and so join what stood around it.
[[nodiscard]] bool may_lose_characters(std::string_view text);

}  // namespace vesk::source
