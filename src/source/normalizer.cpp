#include "source/normalizer.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "base/ascii.h"
#include "source/character_data.h"
#include "source/document_type.h"
#include "source/splicer.h"
#include "source/tag_scanner.h"

namespace vesk::source {
namespace {

constexpr std::size_t npos = std::string_view::npos;

std::optional<std::string> requote_xml_declaration(std::string_view text) {
  const std::size_t end = text.starts_with("<?xml") ? text.find("?>") : npos;
  if (end == npos) return std::nullopt;
  Splicer output(text);
  for (std::size_t at = 0; at < end; ++at) {
    if (text[at] == '\'') output.replace(at, at + 1, "\"");
  }
  return std::move(output).finish();
}

bool starts_doctype(std::string_view text, std::size_t at) {
  constexpr std::size_t kKeywordLength = std::string_view("<!DOCTYPE").size();
  return starts_doctype_keyword(text, at) && at + kKeywordLength < text.size() &&
         is_ascii_whitespace(text[at + kKeywordLength]);
}

// Calls `visit` with the start and end of each document type declaration outside comments, CDATA sections and
// processing instructions, in order.
template <typename Visit>
void for_each_doctype(std::string_view text, Visit visit) {
  const std::size_t last_candidate = rfind_doctype_keyword(text);
  for (std::size_t at = text.find('<'); last_candidate != npos && at <= last_candidate;) {
    const std::string_view rest = text.substr(at);
    const bool is_doctype = starts_doctype(text, at);
    const bool is_section =
        is_doctype || rest.starts_with("<!--") || rest.starts_with("<![CDATA[") || rest.starts_with("<?");
    const std::size_t end = is_section ? find_protected_section_end(text, at).value_or(at + 1) : at + 1;
    if (is_doctype) visit(at, end);
    at = text.find('<', end);
  }
}

// All but the one that declares the chapter's own entities, which XML is to expand.
std::optional<std::string> remove_doctypes(std::string_view text, std::optional<std::size_t> kept) {
  Splicer output(text);
  for_each_doctype(text, [&](std::size_t start, std::size_t end) {
    if (start != kept) output.remove(start, end);
  });
  return std::move(output).finish();
}

std::optional<std::string> remove_other_doctypes(std::string_view text) {
  const auto own = own_entities(text);
  return remove_doctypes(text, own ? std::optional(own->start) : std::nullopt);
}

// A declaration between the end of a tag (or the start of the text) and the start of another (or the end) joins
// nothing but white space when it is cut out. One anywhere else may stand inside a tag.
bool stands_between_tags(std::string_view text, std::size_t start, std::size_t end) {
  const std::size_t before = text.find_last_not_of(" \t\n\r\f", start == 0 ? npos : start - 1);
  const std::size_t after = text.find_first_not_of(" \t\n\r\f", end);
  return (start == 0 || before == npos || text[before] == '>') && (after == npos || text[after] == '<');
}

std::optional<std::string> close_void_elements(std::string_view text) {
  struct OpenElement {
    std::string_view name;
    std::size_t close;  // the offset of its start tag's ">"
  };

  // Only an end tag that matches the innermost open element closes it, so what stays open has no end tag of its own.
  std::vector<OpenElement> open;
  TagScanner scanner(text);
  while (const auto tag = scanner.next()) {
    if (tag->self_closing) continue;
    if (!tag->is_end_tag) {
      open.push_back({tag->name, tag->end - 1});
    } else if (!open.empty() && open.back().name == tag->name) {
      open.pop_back();
    }
  }

  Splicer output(text);
  for (const auto& [name, close] : open) {
    if (is_void_element(name)) output.insert(close, "/");
  }
  return std::move(output).finish();
}

std::optional<std::string> sanitize_as_xml(std::string_view text) {
  const auto own = own_entities(text);
  return sanitize_character_data(text, References::Xml, own ? std::span(own->names) : std::span<std::string_view>());
}

}  // namespace

std::optional<std::string> without_doctypes(std::string_view text) { return remove_doctypes(text, std::nullopt); }

bool may_join_pieces(std::string_view text) {
  if (may_lose_characters(text) || repair_cuts_into_tags(text)) return true;
  // The declarations that a kept document type holds may give elements their attributes, or entities values.
  if (own_entities(text)) return true;
  bool joins = false;
  for_each_doctype(text, [&](std::size_t start, std::size_t end) { joins |= !stands_between_tags(text, start, end); });
  return joins;
}

std::optional<std::string> normalize_xhtml_source(std::string_view text) {
  std::optional<std::string> normalized;
  for (const auto step : {requote_xml_declaration, remove_other_doctypes, close_void_elements, sanitize_as_xml}) {
    if (auto changed = step(normalized ? *normalized : text)) normalized = std::move(changed);
  }
  return normalized;
}

}  // namespace vesk::source
