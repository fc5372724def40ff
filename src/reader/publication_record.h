// What a publication contains, as the host learns it: metadata, spine and table of contents.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "publication/package/package_document.h"
#include "reader/error.h"
#include "reader/requests.h"

namespace vesk::reader {

struct ReaderPublicationSpineItem {
  std::uint32_t spine_index = 0;
  std::optional<std::uint32_t> linear_index;  // Counted among the linear items, when it is one.
  std::string idref;
  std::string href;
};

struct InternalTocTarget {
  std::uint32_t spine_index = 0;
  ReaderLocator locator;  // The spine item's href, and perhaps an anchor.
};

struct ExternalTocTarget {
  std::string href;
};

// It names no spine item, or one that the spine holds twice.
struct UnresolvedTocTarget {
  std::string href;
};

using ReaderPublicationTocTarget = std::variant<InternalTocTarget, ExternalTocTarget, UnresolvedTocTarget>;

struct ReaderPublicationTocEntry {
  std::uint32_t id = 0;  // Its place in a pre-order walk of the whole table.
  std::string label;
  ReaderPublicationTocTarget target;
  std::vector<ReaderPublicationTocEntry> children;
};

struct ReaderPublication {
  SessionId session_id = 0;
  publication::PackageMetadata metadata;
  std::vector<ReaderPublicationSpineItem> spine;
  std::vector<ReaderPublicationTocEntry> toc;
};

// Fails for a table of contents that is too deep or too long.
ReaderResult<ReaderPublication> build_reader_publication(SessionId session_id,
                                                         const publication::LoadedEpubDocument& document);

}  // namespace vesk::reader
