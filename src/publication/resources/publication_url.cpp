#include "publication/resources/publication_url.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/ascii.h"
#include "publication/resources/paths.h"

namespace vesk::publication {

std::string normalize_path(std::string_view path) {
  std::string with_slashes(path);
  std::ranges::replace(with_slashes, '\\', '/');
  return join_epub_href("", with_slashes);
}

std::string publication_url(std::string_view path) {
  std::string url(kPublicationBaseUrl);
  for (const char c : normalize_path(path)) {
    if (is_ascii_alphanumeric(c) || std::string_view("%-./_~").contains(c)) {
      url += c;
    } else {
      url += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    }
  }
  return url;
}

}  // namespace vesk::publication
