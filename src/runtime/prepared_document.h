// Chapters made ready for layout: parsed, with the bodies of referenced notes lifted out of their flow. Nothing here
// depends on a layout configuration, so revisions can share one.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "publication/epub_error.h"
#include "publication/loaded_document.h"
#include "runtime/footnotes/footnote_entry.h"
#include "runtime/footnotes/footnote_index.h"

namespace vesk::runtime {

struct PreparedChapter {
  std::size_t position = 0;  // in the spine
  std::shared_ptr<const publication::ParsedLoadedChapterSource> source;
  // Only for a chapter that lost a note. What is left keeps its source paths.
  std::optional<std::vector<publication::DocumentNode>> footnote_stripped_nodes;

  // What layout shows.
  [[nodiscard]] std::span<const publication::DocumentNode> flow() const {
    return footnote_stripped_nodes ? *footnote_stripped_nodes : source->parse->nodes;
  }
};

struct PreparedLoadedDocument {
  std::vector<PreparedChapter> chapters;  // in the order of the book
  FootnoteView footnotes;
};

// Both complete the index first, and fail only when a chapter's text cannot be read.

// Fails for a chapter whose text is beyond repair, or that holds nothing but what the engine does not show.
[[nodiscard]] publication::EpubResult<void> require_parsed(const PreparedChapter& chapter);

// Every chapter, with every note. Each file comes once, where turning from chapter to chapter reads it.
[[nodiscard]] publication::EpubResult<PreparedLoadedDocument> prepare_loaded_document(
    publication::LoadedEpubDocument& document, PublicationFootnoteIndex& index);

// One chapter, with the notes that it refers to.
[[nodiscard]] publication::EpubResult<PreparedLoadedDocument> prepare_loaded_chapter(
    publication::LoadedEpubDocument& document, PublicationFootnoteIndex& index, std::size_t position);

}  // namespace vesk::runtime
