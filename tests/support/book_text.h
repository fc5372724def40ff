// What a reader should see of a book, read from its XHTML alone: no style sheet, no formatting tree and no page.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/bytes.h"

namespace vesk::testing {

// Where what a reader sees departs from the text of a book's XHTML.
struct TextRules {
  // Not seen, with all that lies below them: elements of these local names, in any namespace, and elements that carry
  // one of these attributes (in no namespace), classes, ids or structural types (tokens of `epub:type`).
  std::vector<std::string_view> elements;
  std::vector<std::string_view> attributes;
  std::vector<std::string_view> classes;
  std::vector<std::string_view> ids;
  std::vector<std::string_view> epub_types;
  // An `img` whose `src` ends with one of these is seen as its alternative text.
  std::vector<std::string_view> images_seen_as_text;
};

// Where each cell of a table row lies in `SpineText::words`, as a byte range without the spaces around it. Pages may
// show the cells of a row side by side across a break, each going on where it stopped.
struct RowText {
  std::vector<std::pair<std::size_t, std::size_t>> cells;
};

struct SpineText {
  std::string href;
  bool linear = true;
  // Its body's text in document order, with each run of white space as one space, and none at either end.
  std::string words;
  // Its table rows of several cells that lie in no other row, in document order.
  std::vector<RowText> rows;
};

// One for each spine item, in spine order. Throws when the book or one of its chapters cannot be read.
std::vector<SpineText> spine_texts(Bytes epub, const TextRules& rules);

// Adds the text to `words` as `SpineText::words` has it, but for a space that may be left at the end.
void append_words(std::string_view text, std::string& words);

}  // namespace vesk::testing
