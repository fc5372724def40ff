/*
 * Resolves hrefs and archive paths as plain strings, without asking whether a file exists. An href
 * loses its query and fragment in `source_path` before `join_epub_href` joins it to a base, which
 * `directory_of` can supply with the closing slash that joining needs. Joining leaves percent
 * escapes as they are; `decoded_path` decodes them as a separate step.
 */
#include "publication/resources/paths.h"

#include "base/ascii.h"
#include "base/uri.h"
#include "base/utf8.h"

namespace vesk::publication {

std::string join_zip_path(std::string_view base, std::string_view relative) {
  const std::string combined = std::string(base).append(relative);
  std::string joined;
  for (const std::string_view segment : split(combined, '/')) {
    if (segment == "..") {
      // With nothing left to drop, ".." leaves the path empty: "Text/" with "../../img/a.png"
      // gives "img/a.png".
      const std::size_t slash = joined.rfind('/');
      joined.resize(slash == std::string::npos ? 0 : slash);
    } else if (!segment.empty() && segment != ".") {
      joined.append(joined.empty() ? "" : "/").append(segment);
    }
  }
  return joined;
}

std::string join_epub_href(std::string_view base, std::string_view href) {
  const std::string_view path = source_path(href);
  // Without this check, "#note" would resolve to the base directory itself.
  return path.empty() ? std::string() : join_zip_path(base, path);
}

bool is_external_href(std::string_view href) { return href.starts_with("//") || uri_scheme(href).has_value(); }

std::string_view source_path(std::string_view href) { return href.substr(0, href.find_first_of("?#")); }

std::string_view directory_of(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return path.substr(0, slash == std::string_view::npos ? 0 : slash + 1);
}

std::optional<std::string> percent_decode_utf8(std::string_view text) {
  if (!text.contains('%')) return std::string(text);
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      decoded += text[i];
      continue;
    }
    // In "a%4" the "%" is at 1 and the size is 3, so the escape is rejected before a read past the
    // end.
    if (i + 2 >= text.size()) return std::nullopt;
    const auto high = hex_digit_value(text[++i]);
    const auto low = hex_digit_value(text[++i]);
    if (!high || !low) return std::nullopt;
    decoded += static_cast<char>(*high << 4 | *low);
  }
  // Checked on the whole text, since one character can span several escapes, as in "%C3%A9".
  if (!is_valid_utf8(decoded)) return std::nullopt;
  return decoded;
}

std::string decoded_path(std::string_view path) { return percent_decode_utf8(path).value_or(std::string(path)); }

}  // namespace vesk::publication
