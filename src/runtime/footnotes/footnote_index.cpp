/*
 * Builds the publication's notes one chapter per call. advance_once first scans the spine,
 * gathering the keys that references point to and the keys of note bodies; only when targets_ is
 * whole does it parse chapters, and then just those with a referenced body not yet dealt with. The
 * finished map and reference sets are handed out as shared pointers inside FootnoteView, and
 * asking for them before completion trips an invariant.
 */
#include "runtime/footnotes/footnote_index.h"

#include <algorithm>
#include <utility>

#include "base/invariant.h"
#include "publication/resources/paths.h"
#include "publication/xhtml/element_scan.h"
#include "runtime/footnotes/discovery.h"
#include "runtime/locate/chapter_file.h"

namespace vesk::runtime {

using publication::LoadedEpubDocument;

bool PublicationFootnoteIndex::advance_once(LoadedEpubDocument& document) {
  if (complete_) return true;
  const std::size_t chapter_count = document.chapters().size();
  if (scanned_.size() < chapter_count) {
    scan_next_chapter(document);
  } else if (next_to_define_ < chapter_count) {
    define_next_chapter(document);
  }
  // targets_ must be whole before a chapter is passed over, as a later chapter may refer back to
  // an earlier body. After the last scan the skip runs in the same call: with four chapters and
  // one referenced body, in any of them, the index is complete after four scans and one
  // definition.
  if (scanned_.size() < chapter_count) return false;

  skip_chapters_without_work();
  complete_ = next_to_define_ == chapter_count;
  if (complete_) {
    completed_keys_.clear();
    auto references = std::make_shared<FootnoteView::ChapterReferences>();
    for (const ScannedChapter& chapter : scanned_) references->push_back(chapter.references);
    chapter_references_ = std::move(references);
  }
  return complete_;
}

void PublicationFootnoteIndex::complete(LoadedEpubDocument& document) {
  while (!complete_) advance_once(document);
}

void PublicationFootnoteIndex::scan_next_chapter(LoadedEpubDocument& document) {
  const std::size_t position = scanned_.size();
  const std::string_view chapter_href = chapter_file_href(document, position);
  FootnoteTargetSet references;
  std::vector<std::string> bodies;
  if (const auto source = document.chapter_source_with_epub_type(position, kNoteTypeWord)) {
    for (const auto& [epub_type, href, id, block] : publication::scan_epub_type_attribute_hints(*source)) {
      if (href && is_noteref(epub_type)) {
        if (auto key = resolve_noteref_target(*href, chapter_href, document)) references.insert(std::move(*key));
      }
      if (block && id && footnote_kind(epub_type)) bodies.push_back(footnote_key(chapter_href, *id));
    }
  }
  targets_.insert(references.begin(), references.end());
  // Pushed even when the source could not be read, since the size of scanned_ is the next position
  // to scan. The merge into targets_ has to come first, for this line moves the set away.
  scanned_.push_back({std::make_shared<const FootnoteTargetSet>(std::move(references)), std::move(bodies)});
}

void PublicationFootnoteIndex::define_next_chapter(LoadedEpubDocument& document) {
  if (const auto chapter = document.parsed_chapter(next_to_define_)) {
    const std::string_view chapter_href = chapter_file_href(document, next_to_define_);
    const std::string path = publication::join_zip_path(document.package_directory(), chapter_href);
    collect_referenced_nodes((*chapter)->parse->nodes, chapter_href, publication::directory_of(path), targets_,
                             *footnotes_);
  }
  // Moves on whether or not the chapter parsed, so complete cannot loop on a bad one, and marks
  // the bodies as dealt with, so a second spine item for the same file is not parsed again.
  const std::vector<std::string>& bodies = scanned_[next_to_define_++].bodies;
  completed_keys_.insert(bodies.begin(), bodies.end());
}

void PublicationFootnoteIndex::skip_chapters_without_work() {
  const auto is_pending = [&](const std::string& key) {
    return targets_.contains(key) && !completed_keys_.contains(key);
  };
  while (next_to_define_ < scanned_.size() && std::ranges::none_of(scanned_[next_to_define_].bodies, is_pending)) {
    ++next_to_define_;
  }
}

void PublicationFootnoteIndex::require_complete() const {
  invariant(complete_, "publication footnote index is complete");
}

const FootnoteTargetSet& PublicationFootnoteIndex::targets() const {
  require_complete();
  return targets_;
}

FootnoteView PublicationFootnoteIndex::publication_footnotes() const {
  require_complete();
  return {footnotes_, chapter_references_};
}

FootnoteView PublicationFootnoteIndex::chapter_footnotes(std::size_t position) const {
  require_complete();
  return {footnotes_, checked_at(scanned_, position).references};
}

}  // namespace vesk::runtime
