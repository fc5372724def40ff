// All the notes of a publication. A reference may point into any chapter, so even one chapter's layout needs the whole
// index. It is built in steps of one chapter, which lets the background share the reader thread: first every chapter
// is scanned for references and bodies, then the chapters that hold referenced bodies give up their notes.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "publication/loaded_document.h"
#include "runtime/footnotes/footnote_entry.h"

namespace vesk::runtime {

// Every call must be given the same document. No step fails: a chapter that cannot be read or parsed has no notes.
class PublicationFootnoteIndex {
 public:
  // Whether the index is complete after this step.
  bool advance_once(publication::LoadedEpubDocument& document);
  void complete(publication::LoadedEpubDocument& document);
  [[nodiscard]] bool is_complete() const { return complete_; }

  // These three need a complete index.

  // The keys of all references, whether or not they lead to a note.
  [[nodiscard]] const FootnoteTargetSet& targets() const;
  [[nodiscard]] FootnoteView publication_footnotes() const;
  // The notes that the chapter's references lead to, wherever their bodies stand.
  [[nodiscard]] FootnoteView chapter_footnotes(std::size_t position) const;

 private:
  struct ScannedChapter {
    std::shared_ptr<const FootnoteTargetSet> references;
    std::vector<std::string> bodies;  // the keys of all its bodies, referenced or not
  };

  void scan_next_chapter(publication::LoadedEpubDocument& document);
  void define_next_chapter(publication::LoadedEpubDocument& document);
  void skip_chapters_without_work();
  void require_complete() const;

  std::vector<ScannedChapter> scanned_;
  std::size_t next_to_define_ = 0;
  FootnoteTargetSet targets_;
  FootnoteTargetSet completed_keys_;  // the spine may name a chapter twice
  std::shared_ptr<FootnoteMap> footnotes_ = std::make_shared<FootnoteMap>();
  std::shared_ptr<const FootnoteView::ChapterReferences> chapter_references_;  // once complete
  bool complete_ = false;
};

}  // namespace vesk::runtime
