// The engine behind one session: an opened publication, what is derived from it alone, and its laid-out revisions.
// No cache here depends on a layout, so every revision shares them all. It belongs to one thread.
#pragma once

#include <cstddef>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/fonts/pinned_font_policy.h"
#include "runtime/locate/page_targets.h"
#include "runtime/locate/resolution.h"
#include "runtime/revision/revision_store.h"
#include "style/chapter/publication_styler.h"

namespace vesk::runtime {

struct RuntimeRevisionSummary {
  RuntimeRevisionHandle handle;
  std::string layout_key;
  std::size_t page_count = 0;
  std::size_t spread_count = 0;
};

struct RuntimeChapterLocalRevisionRequest {
  LayoutConfig layout;
  RuntimeSourceLocator locator;
  std::size_t target_chapter_index = 0;  // The chapter that the locator names.
};

struct RuntimeCreatedChapterLocalRevision {
  RuntimeRevisionSummary summary;
  RuntimeSourceLocatorResolution resolution;
};

// A revision laid out but not stored yet: nothing else can reach it, and dropping it leaves the document as it was.
struct RuntimeBuiltRevision {
  std::string id;
  std::unique_ptr<RuntimeRevision> revision;
};

struct RuntimeBuiltChapterLocalRevision {
  RuntimeBuiltRevision built;
  RuntimeSourceLocatorResolution resolution;
};

// What the refusal of a chapter that cannot be read begins with, however it is met.
inline constexpr std::string_view kSourceLoad = "chapter source load: ";

class RuntimeDocument {
 public:
  // Without pinned faces a publication can be opened, but not laid out.
  static publication::EpubResult<std::unique_ptr<RuntimeDocument>> open_owned(Bytes epub);
  static publication::EpubResult<std::unique_ptr<RuntimeDocument>> open_owned_with_pinned_font_policy(
      Bytes epub, RuntimePinnedFontPolicyInput faces);

  RuntimeDocument(publication::LoadedEpubDocument publication, RuntimePinnedFontPolicy pinned_fonts);
  RuntimeDocument(RuntimeDocument&&) = delete;
  ~RuntimeDocument();

  publication::LoadedEpubDocument& publication() { return publication_; }
  ChapterSources& sources() { return sources_; }
  RevisionStore& revisions() { return revisions_; }

  // Lays out every chapter. One that cannot be read, styled or laid out fails the revision as `ChapterRefused`, and
  // its message names the chapter.
  RevisionResult<RuntimeBuiltRevision> build_revision(const LayoutConfig& layout);

  // Lays out one chapter, whose first page never stands alone, and finds the locator in it. It always makes a new
  // revision: whether a live one would do is for the caller to say. A chapter that cannot be read, styled or laid out
  // is `ChapterRefused`.
  RevisionResult<RuntimeBuiltChapterLocalRevision> build_chapter_local_revision(
      RuntimeChapterLocalRevisionRequest request);

  RuntimeRevisionSummary store_revision(RuntimeBuiltRevision built);

  // A build and its storing at once.
  RevisionResult<RuntimeRevisionSummary> create_revision(const LayoutConfig& layout);
  RevisionResult<RuntimeCreatedChapterLocalRevision> create_chapter_local_revision(
      RuntimeChapterLocalRevisionRequest request);
  RevisionResult<RuntimeSourceLocatorResolution> resolve_chapter_local_source_locator(
      const RuntimeRevisionHandle& handle, RuntimeSourceLocator locator);

  // Either kind of revision completes the index by itself; these steps only spread that work out.
  bool has_publication_footnote_index() const { return footnote_index_.is_complete(); }
  bool advance_publication_footnote_index_once() { return footnote_index_.advance_once(publication_); }

  std::expected<std::vector<RuntimePageTarget>, std::string> page_targets(RuntimeRevision& revision, std::size_t page);

 private:
  using ChapterStyleTables = std::vector<std::shared_ptr<const style::StyleTables>>;

  RevisionResult<RuntimeSourceLocator> validate_chapter_local_target(std::size_t target, RuntimeSourceLocator locator);
  // A chapter whose pages another revision has in this layout takes the styles they were laid out with.
  publication::EpubResult<ChapterStyleTables> chapter_style_tables(const PreparedLoadedDocument& prepared,
                                                                   const LayoutConfig& layout);
  publication::EpubResult<style::StyleTables> chapter_styles(const PreparedChapter& chapter, const LayoutConfig& layout,
                                                             std::optional<style::WritingMode> page);
  RevisionResult<std::unique_ptr<RuntimeRevision>> lay_out(std::shared_ptr<const PreparedLoadedDocument> prepared,
                                                           ChapterStyleTables tables, const LayoutConfig& layout);
  RuntimeFragmentEngine* fragment_engine();

  publication::LoadedEpubDocument publication_;
  RuntimePinnedFontPolicy pinned_font_policy_;
  style::PublicationStyler styler_;
  ChapterSources sources_;
  PublicationFootnoteIndex footnote_index_;
  std::shared_ptr<const PreparedLoadedDocument> prepared_;  // The whole book.
  std::optional<TocDestinationLabels> toc_labels_;
  std::optional<std::unique_ptr<RuntimeFragmentEngine>> fragment_engine_;  // Null once it has proved impossible.
  SharedPaginations shared_paginations_;
  RevisionStore revisions_;  // Refers to the engine and the shared paginations, so it goes first.
};

}  // namespace vesk::runtime
