/*
 * Walks a text from one "<" to the next and yields the tags among them, passing over protected
 * sections and raw text elements. The scanner's next() decides what each "<" starts and moves
 * position_ past it, or by one character when it starts nothing. Starts are tried strictly from
 * left to right, which lets a failed scan leave behind what it learned for the ones after it.
 */
#include "source/tag_scanner.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/ascii.h"
#include "base/scanning.h"
#include "source/raw_text.h"

namespace vesk::source {
namespace {

constexpr std::size_t npos = std::string_view::npos;
constexpr std::string_view kDoctypeKeyword = "<!DOCTYPE";

constexpr std::array<std::string_view, 14> kVoidElements = {"area",  "base", "br",   "col",   "embed",  "hr",    "img",
                                                            "input", "link", "meta", "param", "source", "track", "wbr"};

bool ends_name(char c) { return c == '>' || c == '/' || is_ascii_whitespace(c); }

}  // namespace

bool is_void_element(std::string_view name) { return std::ranges::find(kVoidElements, name) != kVoidElements.end(); }

bool starts_doctype_keyword(std::string_view text, std::size_t at) {
  return at < text.size() && starts_with_ignoring_ascii_case(text.substr(at), kDoctypeKeyword);
}

std::size_t find_doctype_keyword(std::string_view text, std::size_t from) {
  std::size_t at = text.find("<!", from);
  while (at != npos && !starts_doctype_keyword(text, at)) at = text.find("<!", at + 2);
  return at;
}

// At 0 the search has to end: at - 1 would wrap round to npos and start again from the end of the
// text.
std::size_t rfind_doctype_keyword(std::string_view text) {
  std::size_t at = text.rfind("<!");
  while (at != npos && !starts_doctype_keyword(text, at)) at = at == 0 ? npos : text.rfind("<!", at - 1);
  return at;
}

// In <!DOCTYPE a [<!ENTITY b "]">]> the quoted "]" is skipped and the ">" after it meets depth 1,
// so only the last ">" ends the declaration.
std::optional<std::size_t> find_declaration_end(std::string_view text, std::size_t start) {
  std::size_t depth = 0;
  for (std::size_t i = start + 2; i < text.size(); ++i) {
    const char c = text[i];
    // Within the brackets, comments and processing instructions may hold quotes, brackets and ">" of their own.
    const std::string_view rest = text.substr(i);
    if (depth > 0 && (rest.starts_with("<!--") || rest.starts_with("<?"))) {
      const bool is_comment = rest.starts_with("<!--");
      const std::string_view terminator = is_comment ? "-->" : "?>";
      const std::size_t close = text.find(terminator, i + (is_comment ? 4 : 2));
      if (close == npos) break;
      // Stands on the terminator's last character, as the loop's ++i steps past it.
      i = close + terminator.size() - 1;
    } else if (is_quote(c)) {
      i = text.find(c, i + 1);
      if (i == npos) break;
    } else if (c == '[') {
      ++depth;
    } else if (c == ']' && depth > 0) {
      --depth;
    } else if (c == '>' && depth == 0) {
      return i + 1;
    }
  }
  return std::nullopt;
}

std::optional<std::size_t> find_protected_section_end(std::string_view text, std::size_t start) {
  const std::string_view rest = text.substr(start);
  if (rest.size() < 2 || (rest[1] != '!' && rest[1] != '?')) return std::nullopt;
  if (rest[1] == '?') return end_after(text, start + 2, "?>");
  if (rest.starts_with("<!--")) return end_after(text, start + 4, "-->");
  if (rest.starts_with("<![CDATA[")) return end_after(text, start + 9, "]]>");
  return find_declaration_end(text, start).value_or(text.size());
}

std::optional<ScannedTag> TagScanner::next() {
  while ((position_ = text_.find('<', position_)) != npos) {
    if (const auto section_end = find_protected_section_end(text_, position_)) {
      position_ = *section_end;
    } else if (const auto tag = scan_tag(position_); !tag) {
      // Just one character, since a tag may start further on: in <a "<b> the open quote spoils the
      // first "<", and <b> is still found.
      ++position_;
    } else if (!tag->is_end_tag && !tag->self_closing && is_raw_text_element(tag->name)) {
      position_ = find_raw_text_element_end(*tag);
    } else {
      position_ = tag->end;
      return tag;
    }
  }
  return std::nullopt;
}

std::optional<ScannedTag> TagScanner::scan_tag(std::size_t start) {
  const bool is_end_tag = text_.substr(start).starts_with("</");
  const std::size_t name_start = start + (is_end_tag ? 2 : 1);
  const std::size_t name_end = find_name_end(name_start);
  if (name_end == name_start || name_end == text_.size()) return std::nullopt;
  const auto close = find_tag_close(name_end);
  if (!close) return std::nullopt;

  // The walk back stops at the name at the latest, which is not empty and holds no whitespace. <br
  // / > is thus self-closing.
  std::size_t last = *close - 1;
  while (is_ascii_whitespace(text_[last])) --last;
  return ScannedTag{.name = text_.substr(name_start, name_end - name_start),
                    .start = start,
                    .end = *close + 1,
                    .is_end_tag = is_end_tag,
                    .self_closing = text_[last] == '/'};
}

// Starts only grow, so what lies between name_start and an earlier scan's end is known to hold no
// name end; <<<<< is read once, not once for each "<".
std::size_t TagScanner::find_name_end(std::size_t name_start) {
  last_name_end_ = std::max(last_name_end_, name_start);
  while (last_name_end_ < text_.size() && !ends_name(text_[last_name_end_])) ++last_name_end_;
  return last_name_end_;
}

std::optional<std::size_t> TagScanner::find_tag_close(std::size_t name_end) {
  // name_end must lie within the text, which both callers check first.
  if (!closable_.empty() && !closable_[name_end]) return std::nullopt;
  for (std::size_t i = name_end; i < text_.size(); ++i) {
    if (text_[i] == '>') return i;
    if (is_quote(text_[i]) && (i = text_.find(text_[i], i + 1)) == npos) break;
  }
  // Reached at most once: from then on closable_ turns hopeless scans away at the top.
  map_closable_offsets();
  return std::nullopt;
}

void TagScanner::map_closable_offsets() {
  // Whether a scan that stands here, in each of its three states, will come to a ">" outside quotes.
  bool unquoted = false;
  bool in_single_quotes = false;
  bool in_double_quotes = false;
  closable_.resize(text_.size());
  for (std::size_t i = text_.size(); i-- > 0;) {
    if (text_[i] == '>') unquoted = true;
    // Going backwards, a quote trades two states: a scan that meets it unquoted goes on inside
    // quotes, and the other way round. In "> the ">" sets unquoted, and the quote before it makes
    // that false.
    if (text_[i] == '\'') std::swap(unquoted, in_single_quotes);
    if (text_[i] == '"') std::swap(unquoted, in_double_quotes);
    closable_[i] = unquoted;
  }
}

std::size_t TagScanner::find_raw_text_element_end(const ScannedTag& start_tag) {
  for (std::size_t at = text_.find("</", start_tag.end); at != npos; at = text_.find("</", at + 2)) {
    const std::size_t name_end = at + 2 + start_tag.name.size();
    if (name_end >= text_.size()) break;
    // </scripts> does not end script, nor does a name in another case.
    if (!text_.substr(at + 2).starts_with(start_tag.name) || !ends_name(text_[name_end])) continue;
    if (const auto close = find_tag_close(name_end)) return *close + 1;
  }
  // With no end tag the element takes the rest of the text, so next() finds nothing more.
  return text_.size();
}

}  // namespace vesk::source
