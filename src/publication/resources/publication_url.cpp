/*
 * Turns a path into a URL under the publication's base, normalising it first and escaping it
 * afterwards.
 */
#include "publication/resources/publication_url.h"

#include <algorithm>

#include "base/ascii.h"
#include "base/uri.h"
#include "publication/resources/paths.h"

namespace vesk::publication {

std::string normalize_path(std::string_view path) {
  std::string with_slashes(path);
  std::ranges::replace(with_slashes, '\\', '/');
  return join_epub_href("", with_slashes);
}

std::string publication_url(std::string_view path) {
  std::string url(kPublicationBaseUrl);
  // "%" passes through, so "a%20b" is not escaped twice, while a plain space becomes "%20".
  append_percent_encoded_if(url, normalize_path(path), [](char c) {
    return !is_ascii_alphanumeric(c) && !std::string_view("%-./_~").contains(c);
  });
  return url;
}

}  // namespace vesk::publication
