/*
 * Copies a source element's attributes into an `ElementAttributes`: the whole set as one list, and
 * a few picked out into fields of their own. `extract_attributes` puts the two together from the
 * helpers above it. `ElementAttributes::find` searches the list by halves, so its order and its
 * unique names must hold before the result is handed out. `link_href` and `trimmed_attribute` read
 * the source element directly and need no such copy.
 */
#include "publication/xhtml/attributes.h"

#include <algorithm>
#include <limits>

#include "base/number.h"
#include "base/white_space.h"

namespace vesk::publication {
namespace {

using source::SourceElement;

// HTML §4.9.11.
constexpr std::uint32_t kMaxColumnSpan = 1000;

// A name from any other namespace gets no prefix, so two different attributes can end up with the
// same display name. `sorted_entries` settles such clashes.
std::string display_name(const source::QName& name) {
  const std::string_view prefix = name.namespace_uri == source::kOpsNamespace     ? "epub:"
                                  : name.namespace_uri == source::kXlinkNamespace ? "xlink:"
                                  : name.namespace_uri == source::kXmlNamespace   ? "xml:"
                                                                                  : "";
  return std::string(prefix).append(name.local);
}

std::vector<ElementAttributes::Entry> sorted_entries(const SourceElement& element) {
  // Gathered backwards, so that of two attributes with one display name the later survives.
  std::vector<ElementAttributes::Entry> entries;
  entries.reserve(element.attributes.size());
  for (auto it = element.attributes.rbegin(); it != element.attributes.rend(); ++it) {
    entries.push_back({display_name(it->name), std::string(it->value)});
  }
  if (entries.size() > 1) {
    // The sort has to be stable: `unique` keeps the first entry of each run, and that is the later
    // attribute only while equal names stay in their reversed order.
    std::ranges::stable_sort(entries, {}, &ElementAttributes::Entry::name);
    entries.erase(std::ranges::unique(entries, {}, &ElementAttributes::Entry::name).begin(), entries.end());
  }
  return entries;
}

// The first match in the element's order wins, whether it is a plain `lang` or an `xml:lang`.
std::optional<std::string_view> language(const SourceElement& element) {
  for (const auto& [name, value] : element.attributes) {
    if (name.local == "lang" && (name.namespace_uri.empty() || name.namespace_uri == source::kXmlNamespace)) {
      return value;
    }
  }
  return std::nullopt;
}

std::optional<std::uint32_t> table_span(const SourceElement& cell, std::string_view name, std::uint32_t limit) {
  const auto span = parse_integer<std::uint32_t>(cell.attribute(name).value_or(""));
  // A span of 0 or 1 is treated like a missing one, so a field that is set holds at least 2. For
  // `colspan`, "1" gives nothing, "3" gives 3 and "5000" gives 1000.
  if (!span || *span < 2) return std::nullopt;
  return std::min(*span, limit);
}

}  // namespace

std::shared_ptr<ElementAttributes> extract_attributes(const SourceElement& element) {
  if (element.attributes.empty()) return nullptr;
  auto attributes = std::make_shared<ElementAttributes>();
  attributes->all = sorted_entries(element);
  attributes->class_name = element.attribute("class");
  attributes->href = link_href(element);
  attributes->id = element.attribute("id");
  attributes->lang = language(element);
  attributes->style = element.attribute("style");
  if (element.name.local == "td" || element.name.local == "th") {
    attributes->colspan = table_span(element, "colspan", kMaxColumnSpan);
    attributes->rowspan = table_span(element, "rowspan", std::numeric_limits<std::uint32_t>::max());
  }
  return attributes;
}

std::optional<std::string_view> link_href(const SourceElement& element) {
  return element.name.local == "a" ? element.attribute("href") : std::nullopt;
}

std::string_view trimmed_attribute(const SourceElement& element, std::string_view name) {
  return trim(element.attribute(name).value_or(""));
}

}  // namespace vesk::publication
