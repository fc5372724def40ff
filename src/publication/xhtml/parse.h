#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "publication/epub_error.h"
#include "publication/xhtml/author_stylesheets.h"
#include "publication/xhtml/document_model.h"
#include "source/source_tree.h"

namespace vesk::publication {

// A parsed chapter. One that is beyond repair has no source tree, no body and no nodes, and one warning that says why.
struct ParseResult {
  std::vector<DocumentNode> nodes;  // the body's children
  std::vector<std::string> warnings;
  SharedAttributes body_attributes;
  std::vector<AuthorStylesheetSource> stylesheets;
  std::optional<source::NodeId> body_source_node;  // the root element when there is no body
  std::shared_ptr<const source::SourceArena> source;
  std::string encoding;  // that the text was decoded from, as the chapter names it; empty for UTF-8
};

[[nodiscard]] EpubResult<std::shared_ptr<const source::SourceArena>> parse_source_tree(std::string_view text);
// The same for text that is UTF-8 already, once decoded from the encoding it was in.
[[nodiscard]] EpubResult<std::shared_ptr<const source::SourceArena>> parse_utf8_source_tree(std::string_view text);

// The document model of a source tree. What the engine does not render is skipped with a warning.
[[nodiscard]] ParseResult convert_source_tree(std::shared_ptr<const source::SourceArena> arena);

// Both steps at once.
[[nodiscard]] EpubResult<ParseResult> parse_xhtml_with_source(std::string_view text);

}  // namespace vesk::publication
