/*
 * Writes a note's nodes as HTML that holds only listed elements and attributes. One depth-first
 * walk appends to a single string: an element off the list loses its tags but keeps its content,
 * and an attribute is written only if the rule of its table entry yields a value. A URL without a
 * scheme must also stay inside the archive, judged from the folder depth of the note's chapter.
 * Text and attribute values are escaped as they are written.
 */
#include "runtime/footnotes/footnote_html.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

#include "base/ascii.h"
#include "base/overloaded.h"
#include "base/uri.h"
#include "base/white_space.h"

namespace vesk::runtime {
namespace {

using publication::DocumentNode;

// The lookup is a binary search, so a new name has to go in at its sorted place. "img" is absent
// because image nodes are written by a path of their own.
constexpr std::string_view kAllowedElements[] = {
    "a",     "abbr", "address", "b",   "bdi", "bdo",   "blockquote", "cite",   "code",  "dd",
    "del",   "dfn",  "div",     "dl",  "dt",  "em",    "figcaption", "figure", "h1",    "h2",
    "h3",    "h4",   "h5",      "h6",  "hr",  "i",     "ins",        "kbd",    "li",    "mark",
    "ol",    "p",    "pre",     "q",   "rp",  "rt",    "ruby",       "s",      "samp",  "section",
    "small", "span", "strong",  "sub", "sup", "table", "tbody",      "td",     "tfoot", "th",
    "thead", "time", "tr",      "u",   "ul",  "var",
};
static_assert(std::ranges::is_sorted(kAllowedElements));

// A rule gives the value to write, or nothing to drop the attribute.
using Value = std::optional<std::string_view>;

bool is_one_of(std::string_view word, std::initializer_list<std::string_view> keywords) {
  return std::ranges::any_of(keywords, [&](auto keyword) { return equals_ignoring_ascii_case(word, keyword); });
}

Value keyword(std::string_view value, std::initializer_list<std::string_view> keywords) {
  // The result is a trimmed view into the caller's string, in its own spelling: " RTL " gives
  // "RTL". It must not outlive that string.
  value = trim(value);
  return is_one_of(value, keywords) ? Value(value) : std::nullopt;
}

Value url(std::string_view value, std::initializer_list<std::string_view> schemes) {
  value = trim(value);
  // URL parsing skips control characters and reads a backslash as a slash (URL Standard §4.4), so either could hide a
  // scheme or a host.
  const auto disguises = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '\\'; };
  // "//host/x" has no scheme but still names a host, so it is refused here and does not pass as a
  // relative URL.
  if (value.empty() || value.starts_with("//") || std::ranges::any_of(value, disguises)) return std::nullopt;
  const auto scheme = uri_scheme(value);
  // A URL without a scheme passes for now; the writer then checks that its path stays in the
  // archive. One with a scheme off the list, such as "javascript:", is dropped.
  return !scheme || is_one_of(*scheme, schemes) ? Value(value) : std::nullopt;
}

Value digits(std::string_view value) {
  value = trim(value);
  const bool all_digits = std::ranges::all_of(value, [](char c) { return is_ascii_digit(c); });
  // An empty value satisfies `all_of`, hence the separate test. "-1" fails on its sign, and
  // "1000000" on its seven digits.
  return all_digits && !value.empty() && value.size() <= 6 ? Value(value) : std::nullopt;
}

Value as_is(std::string_view value) { return value; }
Value direction(std::string_view value) { return keyword(value, {"ltr", "rtl", "auto"}); }
Value scope(std::string_view value) { return keyword(value, {"row", "col", "rowgroup", "colgroup"}); }
// The presence of this attribute is what counts in HTML, so whatever the source wrote is replaced
// by one fixed value.
Value reversed(std::string_view /*value*/) { return "reversed"; }
Value link_url(std::string_view value) { return url(value, {"http", "https", "mailto", "tel"}); }
Value image_url(std::string_view value) { return url(value, {"http", "https"}); }

// The URL rules above check every attribute of these names.
bool is_url_attribute(std::string_view name) { return name == "href" || name == "src" || name == "cite"; }

// URL parsing reads "%2e" as a dot in a path segment (URL Standard §4.4).
bool is_dot_segment(std::string_view segment, std::size_t dots) {
  // Counts dots and not characters, since an encoded dot takes three: ".%2E" holds two dots and is
  // a parent segment.
  std::size_t found = 0;
  for (std::size_t at = 0; at < segment.size(); ++found) {
    if (segment[at] == '.') {
      at += 1;
    } else if (equals_ignoring_ascii_case(segment.substr(at, 3), "%2e")) {
      at += 3;
    } else {
      return false;
    }
  }
  return found == dots;
}

// Whether a URL without a scheme, from a chapter `depth` folders below the archive's root, stays inside the archive.
bool stays_in_archive(std::string_view url, std::size_t depth) {
  // Only the path can climb, so the query and fragment are cut off first. "#n1" leaves an empty
  // path, which stays inside.
  const std::string_view path = url.substr(0, url.find_first_of("?#"));
  if (path.starts_with('/')) return false;
  // The depth is tested at each step, so a path that leaves the archive and comes back is refused
  // too. From depth 1, "../a/../../b" goes to 0, 1 and 0, and its third ".." fails.
  for (const std::string_view segment : split(path, '/')) {
    if (is_dot_segment(segment, 2)) {
      // Testing for zero first also keeps the unsigned depth from wrapping round.
      if (depth == 0) return false;
      --depth;
    } else if (!segment.empty() && !is_dot_segment(segment, 1)) {
      // Empty segments add no depth, so doubled slashes cannot earn a further "..".
      ++depth;
    }
  }
  return true;
}

// One permission: the rule applies to `name` on `tag`, or on whatever element carries it if the
// tag is `kAny`.
struct AllowedAttribute {
  std::string_view tag;
  std::string_view name;
  Value (*rule)(std::string_view);
};

constexpr std::string_view kAny;
constexpr AllowedAttribute kAllowedAttributes[] = {
    {kAny, "id", as_is},         {kAny, "dir", direction},     {kAny, "lang", as_is},
    {kAny, "role", as_is},       {kAny, "title", as_is},       {kAny, "xml:lang", as_is},
    {kAny, "aria-label", as_is}, {kAny, "aria-hidden", as_is}, {kAny, "aria-describedby", as_is},
    {"a", "href", link_url},     {"q", "cite", link_url},      {"blockquote", "cite", link_url},
    {"del", "cite", link_url},   {"del", "datetime", as_is},   {"ins", "cite", link_url},
    {"ins", "datetime", as_is},  {"time", "datetime", as_is},  {"li", "value", digits},
    {"ol", "start", digits},     {"ol", "reversed", reversed}, {"ol", "type", as_is},
    {"td", "colspan", digits},   {"td", "rowspan", digits},    {"td", "headers", as_is},
    {"th", "colspan", digits},   {"th", "rowspan", digits},    {"th", "headers", as_is},
    {"th", "scope", scope},      {"img", "src", image_url},    {"img", "alt", as_is},
    {"img", "width", digits},    {"img", "height", digits},
};

Value allowed_value(std::string_view tag, std::string_view name, std::string_view value) {
  for (const AllowedAttribute& allowed : kAllowedAttributes) {
    // The first matching entry decides, even when its rule drops the value. Names are compared
    // exactly, so callers pass the tag and name in lower case.
    if (allowed.name == name && (allowed.tag == kAny || allowed.tag == tag)) return allowed.rule(value);
  }
  return std::nullopt;
}

class HtmlWriter {
 public:
  // Counts slashes, so the directory has to end in one for its last folder to count: "a/b/" gives
  // 2.
  explicit HtmlWriter(std::string_view directory)
      : depth_(static_cast<std::size_t>(std::ranges::count(directory, '/'))) {}

  void write(std::span<const DocumentNode> nodes) {
    for (const DocumentNode& node : nodes) {
      match(
          node.value, [&](const publication::ElementNode& element) { write_element(element); },
          [&](const publication::TextNode& run) { write_escaped(run.text, '>', "&gt;"); },
          [&](const publication::ImageNode& image) { write_start_tag("img", image.attributes); });
    }
  }

  // Moves the text out, so it can be called only on a writer that is given up.
  [[nodiscard]] std::string finish() && { return std::move(html_); }

 private:
  void write_element(const publication::ElementNode& element) {
    const std::string tag = to_ascii_lower(element.tag);
    const bool allowed = std::ranges::binary_search(kAllowedElements, std::string_view(tag));
    if (allowed) write_start_tag(tag, element.attributes);
    // The children are written either way, so "font" around a word leaves just the word, and
    // listed elements inside it keep their tags.
    write(element.children);
    if (allowed) html_.append("</").append(tag).append(">");
  }

  void write_start_tag(std::string_view tag, const publication::SharedAttributes& attributes) {
    html_.append("<").append(tag);
    if (attributes) {
      // The lower-cased name is a temporary that lives until the call returns, which is long
      // enough for the views taken of it.
      for (const auto& [name, value] : attributes->all) write_attribute(tag, to_ascii_lower(name), value);
    }
    html_ += '>';
  }

  void write_attribute(std::string_view tag, std::string_view name, std::string_view value) {
    const Value allowed = allowed_value(tag, name, value);
    // The archive check takes the value that the rule returned, already trimmed, which is also the
    // one written. It is skipped for a URL with a scheme, since the rule has checked that.
    if (!allowed || (is_url_attribute(name) && !uri_scheme(*allowed) && !stays_in_archive(*allowed, depth_))) return;
    html_.append(" ").append(name).append("=\"");
    write_escaped(*allowed, '"', "&quot;");
    html_ += '"';
  }

  // Text and attribute values each escape one character besides "&" and "<".
  void write_escaped(std::string_view text, char special, std::string_view escape) {
    // Each character is read once, so a replacement is not escaped again. The input must be plain
    // text: a literal "&lt;" comes out as "&amp;lt;".
    for (const char c : text) {
      if (c == '&') {
        html_ += "&amp;";
      } else if (c == '<') {
        html_ += "&lt;";
      } else if (c == special) {
        html_ += escape;
      } else {
        html_ += c;
      }
    }
  }

  std::size_t depth_;  // folders between the archive's root and the note's chapter
  std::string html_;
};

}  // namespace

std::string serialize_html(std::span<const DocumentNode> nodes, std::string_view directory) {
  HtmlWriter writer(directory);
  writer.write(nodes);
  return std::move(writer).finish();
}

}  // namespace vesk::runtime
