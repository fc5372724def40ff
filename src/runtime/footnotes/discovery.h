// Recognises note references and note bodies by their `epub:type` (EPUB 3 Structural Semantics Vocabulary). A body is
// a block with a note type and an id; it leaves the reading flow only when some reference leads to it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "publication/loaded_document.h"
#include "publication/xhtml/document_model.h"
#include "runtime/footnotes/footnote_entry.h"

namespace vesk::runtime {

// Every type that matters here, of references and of bodies, contains this word.
inline constexpr std::string_view kNoteTypeWord = "note";

[[nodiscard]] bool is_noteref(std::string_view epub_type);
// The first token that is a kind decides.
[[nodiscard]] std::optional<FootnoteKind> footnote_kind(std::string_view epub_type);

[[nodiscard]] std::string footnote_key(std::string_view chapter_href, std::string_view id);

// The key of the body that a reference in the chapter `base_href` asks for; nothing when its href has no fragment or
// names no one chapter.
[[nodiscard]] std::optional<std::string> resolve_noteref_target(std::string_view href, std::string_view base_href,
                                                                const publication::LoadedEpubDocument& document);

// Adds an entry for each of a chapter's bodies that is a target. A body inside another is only part of that one's
// content, and of two with one id the later counts. `chapter_directory` is the archive folder that holds the chapter.
void collect_referenced_nodes(std::span<const publication::DocumentNode> nodes, std::string_view chapter_href,
                              std::string_view chapter_directory, const FootnoteTargetSet& targets,
                              FootnoteMap& footnotes);

// A chapter's nodes without the bodies that are targets; nothing when it has none.
[[nodiscard]] std::optional<std::vector<publication::DocumentNode>> remove_matching_footnotes(
    std::span<const publication::DocumentNode> nodes, std::string_view chapter_href, const FootnoteTargetSet& targets);

}  // namespace vesk::runtime
