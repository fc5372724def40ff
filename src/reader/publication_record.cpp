/*
 * Turns a loaded book into the record that the host receives. The spine is copied in order, while
 * the table of contents is walked recursively and each link in it is sorted into external,
 * internal or unresolved. The walk shares one running counter, which both numbers the entries and
 * limits how many there can be. Passing a limit ends the whole build with an error; a link that
 * cannot be resolved does not.
 */
#include "reader/publication_record.h"

#include <absl/container/flat_hash_map.h>

#include "base/result.h"
#include "publication/loaded_document.h"
#include "publication/resources/paths.h"

namespace vesk::reader {
namespace {

constexpr std::size_t kMaxTocDepth = 64;
constexpr std::uint32_t kMaxTocEntries = 100'000;

// Linear items get a second number: for linear, non-linear, linear the spine indexes are 0, 1, 2
// and the linear indexes 0, none, 1.
std::vector<ReaderPublicationSpineItem> build_spine(std::span<const publication::LoadedChapter> chapters) {
  std::vector<ReaderPublicationSpineItem> spine;
  std::uint32_t linear_count = 0;
  for (const publication::LoadedChapter& chapter : chapters) {
    spine.push_back({.spine_index = static_cast<std::uint32_t>(spine.size()),
                     .linear_index = chapter.linear ? std::optional(linear_count++) : std::nullopt,
                     .idref = chapter.idref,
                     .href = chapter.href});
  }
  return spine;
}

class TocBuilder {
 public:
  explicit TocBuilder(const publication::LoadedEpubDocument& document) : document_(document) {
    for (const publication::LoadedChapter& chapter : document.chapters()) ++spine_occurrences_[chapter.href];
  }

  ReaderResult<std::vector<ReaderPublicationTocEntry>> build_toc_entries(std::span<const publication::TocEntry> entries,
                                                                         std::size_t depth) {
    // The top level has depth 1, so 64 levels pass and an entry on a 65th fails. An empty list
    // passes at any depth, since the recursion also runs below entries without children.
    if (!entries.empty() && depth > kMaxTocDepth) return exceeds_protocol_limits("publication TOC depth");
    std::vector<ReaderPublicationTocEntry> built;
    for (const publication::TocEntry& entry : entries) {
      if (next_id_ == kMaxTocEntries) return exceeds_protocol_limits("publication TOC item count");
      // The id is taken before the children are built: entry 0 with two childless children gives
      // them 1 and 2, and its next sibling gets 3.
      built.push_back({.id = next_id_++, .label = entry.title, .target = target_of(entry.href)});
      VESK_ASSIGN(built.back().children, build_toc_entries(entry.children, depth + 1));
    }
    return built;
  }

 private:
  ReaderPublicationTocTarget target_of(const std::string& href) const {
    if (publication::is_external_href(href)) return ExternalTocTarget{href};
    auto canonical = runtime::canonicalize_source_locator(document_, {.href = href});
    // An href that more than one item has as it stands cannot say which of them it means.
    if (!canonical || spine_occurrences_.at(document_.chapters()[canonical->chapter_index].href) > 1) {
      return UnresolvedTocTarget{href};
    }
    return InternalTocTarget{static_cast<std::uint32_t>(canonical->chapter_index), std::move(canonical->locator)};
  }

  const publication::LoadedEpubDocument& document_;
  // The keys are views of the document's own hrefs, so the document must outlive the builder.
  absl::flat_hash_map<std::string_view, std::size_t> spine_occurrences_;
  std::uint32_t next_id_ = 0;
};

}  // namespace

ReaderResult<ReaderPublication> build_reader_publication(SessionId session_id,
                                                         const publication::LoadedEpubDocument& document) {
  VESK_TRY(toc, TocBuilder(document).build_toc_entries(document.toc(), 1));
  return ReaderPublication{session_id, document.metadata(), build_spine(document.chapters()), std::move(toc)};
}

}  // namespace vesk::reader
