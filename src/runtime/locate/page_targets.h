// What a host can do with the things on a page: where a link leads, and whether it opens a footnote.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <absl/container/flat_hash_map.h>

#include "publication/loaded_document.h"
#include "runtime/footnotes/footnote_entry.h"
#include "runtime/locate/source_locator.h"
#include "runtime/pages/page_artifact.h"

namespace vesk::runtime {

struct CanonicalDestination {
  std::optional<RuntimeSourceLocator> locator;  // None for a link that leaves the book, or names no chapter.
  std::string key;                              // In the form of a footnote key.
};

// `href` is written in the chapter `chapter_href`.
CanonicalDestination canonical_destination(const publication::LoadedEpubDocument& document,
                                           std::string_view chapter_href, std::string_view href);

struct FootnoteHit {
  std::string key;
  bool has_entry = false;  // Otherwise the link is marked as a note reference, but leads to no note.
};

// For a link on a page of the chapter at that spine position.
std::optional<FootnoteHit> resolve_footnote_hit(const FootnoteView& footnotes, const CanonicalDestination& destination,
                                                std::size_t chapter);

// The titles that the table of contents gives to places in the book.
class TocDestinationLabels {
 public:
  explicit TocDestinationLabels(const publication::LoadedEpubDocument& document);

  // That of the very anchor, else that of its chapter. The first entry for a place counts.
  std::optional<std::string> label_of(const RuntimeSourceLocator& destination) const;

 private:
  void collect(const publication::LoadedEpubDocument& document, std::span<const publication::TocEntry> entries);

  absl::flat_hash_map<std::pair<std::string, std::optional<std::string>>, std::string> labels_;
};

enum class PageTargetKind : std::uint8_t { Text, Link, Image, Footnote, UnresolvedFootnote };

struct RuntimePageTarget {
  PageTargetKind kind = PageTargetKind::Text;
  PageArtifactTarget target;  // Without text of its own, an image reads as its alternative text.
  std::optional<RuntimeSourceLocator> destination;
  std::optional<std::string> label;
  std::optional<std::string> footnote_key;
};

// One for each target of a page of the chapter at that spine position.
std::vector<RuntimePageTarget> runtime_page_targets(const publication::LoadedEpubDocument& document,
                                                    const TocDestinationLabels& labels, const FootnoteView& footnotes,
                                                    std::size_t chapter, const PageArtifact& page);

}  // namespace vesk::runtime
