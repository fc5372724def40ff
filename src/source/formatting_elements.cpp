/*
 * Keeps a list of formatting start tags that outlives the elements they opened, so that they can
 * be opened again later. Markers divide the list: each takes a slot in it and a separate record of
 * that slot's index, and lookups and limits reach back only as far as the last one. Closing an
 * element shortens the list only when that element owns the last marker.
 */
#include "source/formatting_elements.h"

#include <algorithm>
#include <initializer_list>

#include "source/source_error.h"

namespace vesk::source {
namespace {

using Names = std::initializer_list<std::string_view>;

bool is_one_of(std::string_view name, Names names) { return std::ranges::find(names, name) != names.end(); }

// HTML keeps the first of an attribute given twice, and compares attributes whatever their order.
std::vector<std::pair<std::string, std::string>> comparable_attributes(const HtmlTag& tag) {
  // The sort must be stable: equal names stay in written order, so dropping repeats keeps the
  // first. For class=a id=x class=b this gives class=a, id=x. Quotes are left out, so they never
  // make two tags differ.
  std::vector<std::pair<std::string, std::string>> attributes;
  attributes.reserve(tag.attributes.size());
  for (const HtmlAttribute& attribute : tag.attributes) attributes.emplace_back(attribute.name, attribute.value);
  std::ranges::stable_sort(attributes, {}, &std::pair<std::string, std::string>::first);
  const auto repeated = std::ranges::unique(attributes, {}, &std::pair<std::string, std::string>::first);
  attributes.erase(repeated.begin(), repeated.end());
  return attributes;
}

constexpr std::size_t kMaxAlike = 3;

}  // namespace

// HTML §13.2.4.3: the formatting elements.
bool is_formatting_element(std::string_view name) {
  return is_one_of(name,
                   {"a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike", "strong", "tt", "u"});
}

bool sets_formatting_marker(std::string_view name) {
  return is_one_of(name, {"applet", "caption", "marquee", "object", "td", "template", "th"});
}

// HTML §13.2.6.4.7: the start tags that go on in the formatting around them are all but these, which start a block,
// belong to a table or to the head, or hold only text of their own.
bool reopens_formatting(std::string_view name) {
  // The list names the exceptions, so an unknown element reopens formatting.
  return !is_one_of(
      name,
      {"address", "article",  "aside",      "base",     "basefont", "bgsound", "blockquote", "body",     "caption",
       "center",  "col",      "colgroup",   "dd",       "details",  "dialog",  "dir",        "div",      "dl",
       "dt",      "fieldset", "figcaption", "figure",   "footer",   "form",    "frame",      "frameset", "h1",
       "h2",      "h3",       "h4",         "h5",       "h6",       "head",    "header",     "hgroup",   "hr",
       "html",    "iframe",   "li",         "link",     "listing",  "main",    "menu",       "meta",     "nav",
       "noembed", "noframes", "noscript",   "ol",       "p",        "param",   "plaintext",  "pre",      "rb",
       "rp",      "rt",       "rtc",        "script",   "search",   "section", "source",     "style",    "summary",
       "table",   "tbody",    "td",         "template", "textarea", "tfoot",   "th",         "thead",    "title",
       "tr",      "track",    "ul"});
}

void FormattingElements::push(const HtmlTag& tag, OpenElementRef element) {
  Entry entry{
      .name = tag.name, .start_tag = write_xml_tag(tag), .attributes = comparable_attributes(tag), .element = element};
  std::size_t alike = 0;
  std::optional<std::size_t> earliest;
  // Walks back from the newest entry, so the last match recorded is the earliest one.
  for (std::size_t index = entries_.size(); index-- > after_last_marker();) {
    const Entry& other = entries_[index];
    if (other.name == entry.name && other.attributes == entry.attributes) {
      ++alike;
      earliest = index;
    }
  }
  // Making room before the new entry goes in leaves three alike at most. Both removals fall after
  // the last marker, so the indices that markers hold stay right.
  if (alike >= kMaxAlike) remove(*earliest);
  if (entries_.size() - after_last_marker() >= kMaxElementDepth) remove(after_last_marker());
  entries_.push_back(std::move(entry));
}

void FormattingElements::push_marker(OpenElementRef owner) {
  // The index is taken before the entry is added, which makes it that of the marker's own slot.
  markers_.push_back({.index = entries_.size(), .owner = owner});
  entries_.push_back({.element = owner});
}

// A formatting entry stays listed when its own element closes, which is what lets it be opened
// again. Only the last marker is compared, so owners have to close innermost first. With a marker
// at index 2 of five entries, entries 0 and 1 remain.
void FormattingElements::closed(OpenElementRef element) {
  if (markers_.empty() || markers_.back().owner != element) return;
  entries_.resize(markers_.back().index);
  markers_.pop_back();
}

std::optional<std::size_t> FormattingElements::find_last(std::string_view name) const {
  for (std::size_t index = entries_.size(); index-- > after_last_marker();) {
    if (entries_[index].name == name) return index;
  }
  return std::nullopt;
}

std::optional<std::size_t> FormattingElements::find(OpenElementRef element) const {
  for (std::size_t index = entries_.size(); index-- > after_last_marker();) {
    if (entries_[index].element == element && !entries_[index].name.empty()) return index;
  }
  return std::nullopt;
}

void FormattingElements::move(std::size_t from, std::size_t before) {
  const auto at = [&](std::size_t index) { return entries_.begin() + static_cast<std::ptrdiff_t>(index); };
  if (from < before) {
    // Entries after it shift down, so it lands at `before` - 1: moving 1 before 4 turns a b c d e
    // into a c d b e.
    std::rotate(at(from), at(from + 1), at(before));
  } else if (before < from) {
    // Here it lands at `before` itself: moving 3 before 1 gives a d b c e.
    std::rotate(at(before), at(from), at(from + 1));
  }
}

// Marker indices are not adjusted, so `index` must lie after the last marker.
void FormattingElements::remove(std::size_t index) {
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace vesk::source
