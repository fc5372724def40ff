// The URLs under which the CSS engine sees a publication's files. Their host can never resolve (RFC 6761 §6.4), so a
// URL that starts with the base names something inside the publication, and any other does not.
#pragma once

#include <string>
#include <string_view>

namespace vesk::publication {

inline constexpr std::string_view kPublicationBaseUrl = "https://vesk.invalid/publication/";

// The path without query, fragment, dot segments or leading slash. Backslashes count as slashes.
[[nodiscard]] std::string normalize_path(std::string_view path);

// The base URL followed by the normalised path, percent-encoded. Escapes that the path has already are kept.
[[nodiscard]] std::string publication_url(std::string_view path);

}  // namespace vesk::publication
