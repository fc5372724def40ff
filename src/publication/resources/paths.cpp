#include "publication/resources/paths.h"

#include <algorithm>

#include "base/ascii.h"
#include "base/utf8.h"

namespace vesk::publication {

std::string join_zip_path(std::string_view base, std::string_view relative) {
  const std::string combined = std::string(base).append(relative);
  std::string joined;
  for (const std::string_view segment : split(combined, '/')) {
    if (segment == "..") {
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
  return path.empty() ? std::string() : join_zip_path(base, path);
}

std::optional<std::string_view> uri_scheme(std::string_view href) {
  // RFC 3986 §3.1.
  const auto end = std::ranges::find_if_not(
      href, [](char c) { return is_ascii_alphanumeric(c) || c == '+' || c == '-' || c == '.'; });
  if (end == href.end() || *end != ':' || !is_ascii_alpha(href.front())) return std::nullopt;
  return std::string_view(href.begin(), end);
}

bool is_external_href(std::string_view href) { return href.starts_with("//") || uri_scheme(href).has_value(); }

std::string_view source_path(std::string_view href) { return href.substr(0, href.find_first_of("?#")); }

std::string_view directory_of(std::string_view path) { return path.substr(0, path.size() - file_name_of(path).size()); }

std::string_view file_name_of(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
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
    if (i + 2 >= text.size()) return std::nullopt;
    const auto high = hex_digit_value(text[++i]);
    const auto low = hex_digit_value(text[++i]);
    if (!high || !low) return std::nullopt;
    decoded += static_cast<char>(*high << 4 | *low);
  }
  if (!is_valid_utf8(decoded)) return std::nullopt;
  return decoded;
}

}  // namespace vesk::publication
