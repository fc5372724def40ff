// The table of contents.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "publication/archive/epub_archive.h"
#include "publication/package/package_document.h"

namespace vesk::publication {

// From the EPUB 3 navigation document when that yields an entry, else from the EPUB 2 NCX; empty when neither can be
// read. No book is refused for its contents.
[[nodiscard]] std::vector<TocEntry> load_toc(const EpubArchive& archive, std::span<const ManifestItem> manifest,
                                             std::string_view package_directory);

}  // namespace vesk::publication
