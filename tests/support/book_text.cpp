/*
 * Walks the source tree of each spine item's body and gathers its text into one string, passing
 * over what the rules leave out. The walk only appends to that string, so the byte offsets that it
 * takes for table cells on the way stay valid. A book or chapter that fails to load ends the whole
 * reading with an exception.
 */
#include "support/book_text.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

#include "base/utf8.h"
#include "base/white_space.h"
#include "publication/loaded_document.h"
#include "source/source_tree.h"

namespace vesk::testing {
namespace {

bool contains(const std::vector<std::string_view>& names, std::string_view name) {
  return std::ranges::find(names, name) != names.end();
}

// Whether one of the tokens of the list is one of the names.
bool has_one_of(std::optional<std::string_view> list, const std::vector<std::string_view>& names) {
  // A missing attribute gives false, as does one without tokens.
  return list &&
         std::ranges::any_of(split_white_space(*list), [&](std::string_view token) { return contains(names, token); });
}

class WordReader {
 public:
  WordReader(const source::SourceArena& arena, const TextRules& rules) : arena_(arena), rules_(rules) {}

  // `in_row` goes down with the recursion, so a `tr` nested in a cell of another row adds its
  // words but no row of its own.
  void read(source::NodeId id, SpineText& text, bool in_row = false) const {
    const source::SourceNode& node = arena_.node(id);
    if (const source::SourceText* run = node.text()) append_words(run->text, text.words);
    const source::SourceElement* element = node.element();
    if (element) {
      // Returning before the children are visited drops the whole subtree.
      if (is_left_out(*element)) return;
      // The alternative text joins its neighbours without added spaces: "a", an image with alt "b"
      // and "c" give "abc".
      if (is_seen_as_text(*element)) append_words(element->attribute("alt").value_or(""), text.words);
    }
    if (element && element->name.local == "tr" && !in_row) return read_row(id, text);
    for (auto child = node.first_child; child; child = arena_.node(*child).next_sibling) read(*child, text, in_row);
  }

 private:
  void read_row(source::NodeId id, SpineText& text) const {
    RowText row;
    for (auto child = arena_.node(id).first_child; child; child = arena_.node(*child).next_sibling) {
      const source::SourceElement* element = arena_.node(*child).element();
      // A left-out cell gets no range, so a row of two cells with one left out counts as a row of
      // one and is not recorded.
      const bool cell =
          element && (element->name.local == "td" || element->name.local == "th") && !is_left_out(*element);
      const std::size_t start = text.words.size();
      read(*child, text, true);
      // The end leaves out a trailing space: if "x " grows to "x a ", the cell is 2 to 3, not 2 to
      // 4.
      if (cell) row.cells.emplace_back(start, text.words.size() - (text.words.ends_with(' ') ? 1 : 0));
    }
    // A leading space can only be seen once the cell is read: after "a", a cell " b" starts at 1,
    // on the space, and moves to 2.
    for (auto& [start, end] : row.cells) {
      if (start < end && text.words[start] == ' ') ++start;
    }
    if (row.cells.size() > 1) text.rows.push_back(std::move(row));
  }

  bool is_left_out(const source::SourceElement& element) const {
    if (contains(rules_.elements, element.name.local)) return true;
    // Presence is enough here; the attribute's value plays no part.
    if (std::ranges::any_of(rules_.attributes,
                            [&](std::string_view name) { return element.attribute(name).has_value(); })) {
      return true;
    }
    // The id is compared whole, while the class and the structural type are split into tokens.
    const auto id = element.attribute("id");
    return (id && contains(rules_.ids, *id)) || has_one_of(element.attribute("class"), rules_.classes) ||
           has_one_of(element.attribute_ns(source::kOpsNamespace, "type"), rules_.epub_types);
  }

  bool is_seen_as_text(const source::SourceElement& element) const {
    const std::string_view src = element.attribute("src").value_or("");
    return element.name.local == "img" &&
           std::ranges::any_of(rules_.images_seen_as_text, [&](std::string_view end) { return src.ends_with(end); });
  }

  const source::SourceArena& arena_;
  const TextRules& rules_;
};

}  // namespace

std::vector<SpineText> spine_texts(Bytes epub, const TextRules& rules) {
  auto book = publication::open_document_with_chapter_loading_owned(std::move(epub));
  if (!book) throw std::runtime_error("the book cannot be opened");
  std::vector<SpineText> texts;
  for (std::size_t position = 0; position < book->chapters().size(); ++position) {
    const auto chapter = book->parsed_chapter(position);
    if (!chapter) throw std::runtime_error("a chapter cannot be read: " + book->chapters()[position].href);
    // Added before the body is looked for, so a chapter without one still has its entry and
    // indexes match spine positions.
    SpineText& text = texts.emplace_back((*chapter)->href, (*chapter)->linear);
    const auto& parse = *(*chapter)->parse;
    if (parse.source && parse.body_source_node) {
      WordReader(*parse.source, rules).read(*parse.body_source_node, text);
    }
    // One removal is enough, since `append_words` never leaves two spaces together.
    if (text.words.ends_with(' ')) text.words.pop_back();
  }
  return texts;
}

void append_words(std::string_view text, std::string& words) {
  for (const Utf8Char c : Chars(text)) {
    if (!is_white_space(c.value)) {
      // Copies the character's own bytes, so one of several bytes stays whole.
      words += text.substr(c.offset, c.length);
    } else if (!words.empty() && !words.ends_with(' ')) {
      words += ' ';
    }
  }
}

}  // namespace vesk::testing
