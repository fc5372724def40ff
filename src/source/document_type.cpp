/*
 * Finds a document type declaration that stands before the root and lists the general entities
 * whose values its internal subset writes out. own_entities walks past what may precede the
 * declaration and hands the declaration's text to entities_declared_in, which steps through the
 * subset one comment or declaration at a time. The names it returns are views into the caller's
 * text, so that text must outlive them.
 */
#include "source/document_type.h"

#include "base/ascii.h"
#include "base/utf8.h"
#include "source/tag_scanner.h"

namespace vesk::source {
namespace {

constexpr std::size_t npos = std::string_view::npos;

std::size_t skip_whitespace(std::string_view text, std::size_t at) {
  while (at < text.size() && is_ascii_whitespace(text[at])) ++at;
  return at;
}

// Just after the ">" that ends the markup declaration at `at`, past what its quotes hold.
std::size_t declaration_end(std::string_view subset, std::size_t at) {
  for (; at < subset.size(); ++at) {
    if (subset[at] == '"' || subset[at] == '\'') {
      // A ">" within quotes does not end the declaration: with an entity value of "x>y", the walk
      // jumps to the closing quote and stops at the ">" after it.
      at = subset.find(subset[at], at + 1);
      if (at == npos) return subset.size();
    } else if (subset[at] == '>') {
      return at + 1;
    }
  }
  return subset.size();
}

// The general entity that the declaration at `at` gives a value of its own, if it does.
std::optional<std::string_view> entity_with_value(std::string_view subset, std::size_t at) {
  constexpr std::string_view kKeyword = "<!ENTITY";
  std::size_t name_start = at + kKeyword.size();
  if (name_start >= subset.size() || !is_ascii_whitespace(subset[name_start])) return std::nullopt;
  name_start = skip_whitespace(subset, name_start);
  if (name_start >= subset.size() || subset[name_start] == '%') return std::nullopt;
  std::size_t name_end = name_start;
  while (name_end < subset.size() && !is_ascii_whitespace(subset[name_end]) && subset[name_end] != '>') ++name_end;
  const std::size_t value = skip_whitespace(subset, name_end);
  // An external entity is turned away here, since the S of SYSTEM or the P of PUBLIC stands where
  // the quote would be.
  if (value == name_end || value >= subset.size() || (subset[value] != '"' && subset[value] != '\'')) {
    return std::nullopt;
  }
  return subset.substr(name_start, name_end - name_start);
}

std::vector<std::string_view> entities_declared_in(std::string_view declaration) {
  std::vector<std::string_view> names;
  const std::size_t open = declaration.find('[');
  if (open == npos) return names;
  for (std::size_t at = open + 1; at < declaration.size() && declaration[at] != ']';) {
    const std::string_view rest = declaration.substr(at);
    if (rest.starts_with("<!--")) {
      // The search starts past the opening "<!--", so that its own dashes cannot count as part of
      // the closing "-->".
      const std::size_t end = declaration.find("-->", at + 4);
      at = end == npos ? declaration.size() : end + 3;
    } else if (rest.starts_with('<')) {
      if (rest.starts_with("<!ENTITY")) {
        if (const auto name = entity_with_value(declaration, at)) names.push_back(*name);
      }
      at = declaration_end(declaration, at + 1);
    } else {
      ++at;
    }
  }
  return names;
}

}  // namespace

std::optional<OwnEntities> own_entities(std::string_view text) {
  // The mark is stepped over and not cut off, so the offsets returned still count from the start
  // of `text`.
  std::size_t at = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  // Only an XML declaration, instructions, comments and white space may come before it.
  for (at = skip_whitespace(text, at); at < text.size(); at = skip_whitespace(text, at)) {
    const std::string_view rest = text.substr(at);
    if (!rest.starts_with("<?") && !rest.starts_with("<!--")) break;
    at = find_protected_section_end(text, at).value_or(text.size());
  }
  constexpr std::size_t kKeywordLength = std::string_view("<!DOCTYPE").size();
  if (!starts_doctype_keyword(text, at) || at + kKeywordLength >= text.size() ||
      !is_ascii_whitespace(text[at + kKeywordLength])) {
    return std::nullopt;
  }
  const std::size_t end = find_protected_section_end(text, at).value_or(text.size());
  std::vector<std::string_view> names = entities_declared_in(text.substr(at, end - at));
  // A declaration without such entities counts as none, so a result holds at least one name.
  if (names.empty()) return std::nullopt;
  return OwnEntities{at, end, std::move(names)};
}

}  // namespace vesk::source
