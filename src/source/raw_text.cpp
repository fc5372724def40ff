/*
 * Tells which elements hold raw text and finds the end tag that closes it. Both searches match
 * names through one helper, so "</scripts>" ends no script, and both return the text's size when
 * no end tag is found.
 */
#include "source/raw_text.h"

#include <cstdint>

#include "base/ascii.h"

namespace vesk::source {
namespace {

// Whether the tag name at `at` is `name`, in any case, followed by what may follow a tag's name.
bool names_at(std::string_view text, std::size_t at, std::string_view name) {
  // `at` may equal the text's size but not pass it, or substr throws.
  const std::size_t name_end = at + name.size();
  return equals_ignoring_ascii_case(text.substr(at, name.size()), name) &&
         (name_end >= text.size() || text[name_end] == '>' || text[name_end] == '/' ||
          is_ascii_whitespace(text[name_end]));
}

}  // namespace

// Compares case exactly, so "SCRIPT" does not match here, though the searches below accept it.
bool is_raw_text_element(std::string_view name) { return name == "script" || name == "style"; }

bool is_html_raw_text_element(std::string_view name) {
  return is_raw_text_element(name) || name == "xmp" || name == "iframe" || name == "noembed" || name == "noframes" ||
         name == "textarea" || name == "title";
}

std::size_t find_end_tag(std::string_view text, std::size_t from, std::string_view name) {
  for (std::size_t end = from; (end = text.find("</", end)) != std::string_view::npos; end += 2) {
    if (names_at(text, end + 2, name)) return end;
  }
  return text.size();
}

std::size_t find_script_end(std::string_view text, std::size_t from) {
  enum class State : std::uint8_t { Script, Escaped, DoubleEscaped } state = State::Script;
  int dashes = 0;  // just before, in a comment
  for (std::size_t at = from; at < text.size(); ++at) {
    const char c = text[at];
    if (state != State::Script && c == '-') {
      ++dashes;
      continue;
    }
    const bool ends_comment = c == '>' && dashes >= 2;
    // Another character breaks the run, so "--x>" ends no comment.
    dashes = 0;
    if (ends_comment) {
      state = State::Script;
    } else if (c != '<') {
      continue;
    } else if (text.substr(at).starts_with("</") && names_at(text, at + 2, "script")) {
      // In "<!--<script></script></script>" the first end tag only leads back to Escaped; the
      // second is returned.
      if (state != State::DoubleEscaped) return at;
      state = State::Escaped;
    } else if (state == State::Script && text.substr(at).starts_with("<!--")) {
      state = State::Escaped;
      // The opening dashes count towards the close, so "<!-->" ends at once.
      dashes = 2;
      at += 3;
    } else if (state == State::Escaped && names_at(text, at + 1, "script")) {
      state = State::DoubleEscaped;
    }
  }
  return text.size();
}

}  // namespace vesk::source
