// Path arithmetic on hrefs and archive paths. Everything is compared byte for byte, and no result climbs above the
// root that its base is relative to.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vesk::publication {

// `base` (empty or ending in "/") followed by `relative`, without empty, "." and ".." segments.
[[nodiscard]] std::string join_zip_path(std::string_view base, std::string_view relative);

// `join_zip_path` of the href's path; empty when the href has no path.
[[nodiscard]] std::string join_epub_href(std::string_view base, std::string_view href);

// Whether the href has a URI scheme or starts with "//".
[[nodiscard]] bool is_external_href(std::string_view href);

// The href up to its first "?" or "#".
[[nodiscard]] std::string_view source_path(std::string_view href);

// The path up to and including its last "/"; empty when it has none.
[[nodiscard]] std::string_view directory_of(std::string_view path);

// The text with its escapes decoded; nothing when an escape is malformed or the result is not UTF-8.
[[nodiscard]] std::optional<std::string> percent_decode_utf8(std::string_view text);

// The path by which a file is compared: with its escapes decoded, or as it is when they are malformed. Hrefs and URLs
// name one file whether they escape its characters or not.
[[nodiscard]] std::string decoded_path(std::string_view path);

}  // namespace vesk::publication
