/*
 * Looks notes up in a view whose pointers may be null: without notes nothing is found, and without
 * a chapter's own references the notes are not narrowed.
 */
#include "runtime/footnotes/footnote_entry.h"

namespace vesk::runtime {

const FootnoteEntry* FootnoteView::footnote(std::string_view key) const {
  if (!notes_ || (references_ && !references_->contains(key))) return nullptr;
  const auto found = notes_->find(key);
  return found == notes_->end() ? nullptr : &found->second;
}

bool FootnoteView::is_unresolved_target(std::string_view key, std::size_t chapter) const {
  const FootnoteTargetSet* references = references_.get();
  // A position past the last chapter leaves `references` null, so the answer is false.
  if (!references && chapters_ && chapter < chapters_->size()) references = (*chapters_)[chapter].get();
  return references != nullptr && references->contains(key) && !contains_footnote(key);
}

}  // namespace vesk::runtime
