// The container and package documents. Both are read forgivingly: elements are found by local name wherever they
// stand, incomplete entries are skipped, and missing metadata is empty.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "publication/epub_error.h"

namespace vesk::publication {

struct PackageMetadata {
  std::string title;
  std::string language;
  std::string identifier;
  std::optional<std::string> creator;
};

// The id, href and media type are never empty, and stand as written.
struct ManifestItem {
  std::string id;
  std::string href;
  std::string media_type;
  std::vector<std::string> properties;
};

struct SpineItem {
  std::string idref;
  bool linear = true;
};

struct TocEntry {
  std::string title;  // never empty
  std::string href;   // external, or relative to the package directory with its query and fragment
  std::vector<TocEntry> children;
};

struct PackageDocument {
  PackageMetadata metadata;
  std::vector<ManifestItem> manifest;
  std::vector<SpineItem> spine;
  std::vector<TocEntry> toc;  // from the navigation document or the NCX, not from the package document itself
};

// The package document's path, as the first rootfile gives it.
[[nodiscard]] EpubResult<std::string> parse_container(std::string_view text);

[[nodiscard]] EpubResult<PackageDocument> parse_package_document(std::string_view text);

}  // namespace vesk::publication
