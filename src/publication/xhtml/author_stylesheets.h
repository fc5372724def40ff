#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "source/source_tree.h"

namespace vesk::publication {

// A style sheet that a chapter links or embeds, with the reasons why it cannot be honoured as written.
struct AuthorStylesheetSource {
  enum class Kind : std::uint8_t { Link, Style };

  Kind kind = Kind::Link;
  source::NodeId node;
  std::string content;  // a link's href as written, or a style element's trimmed text
  std::vector<std::string> selection_issues;
  std::vector<std::string> media_issues;
};

// From head and body alike, in document order.
[[nodiscard]] std::vector<AuthorStylesheetSource> collect_author_stylesheets(const source::SourceArena& arena);

}  // namespace vesk::publication
