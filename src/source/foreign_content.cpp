/*
 * Answers three questions about SVG and MathML within HTML: whether a name opens such content,
 * whether an element is a point where HTML may resume inside it, and whether a tag breaks out of
 * it. The functions keep no state, so the caller must know where it stands. is_foreign_root
 * matches lower case alone, while the others ignore ASCII case.
 */
#include "source/foreign_content.h"

#include <algorithm>
#include <initializer_list>

#include "base/ascii.h"

namespace vesk::source {

bool is_foreign_root(std::string_view name) { return name == "svg" || name == "math"; }

bool is_integration_point(std::string_view name) {
  return std::ranges::any_of(std::initializer_list<std::string_view>{"foreignobject", "desc", "title", "mi", "mo", "mn",
                                                                     "ms", "mtext", "annotation-xml"},
                             [&](std::string_view point) { return equals_ignoring_ascii_case(name, point); });
}

bool leaves_foreign_content(const HtmlTag& tag) {
  static constexpr std::string_view kNames[] = {
      "b",     "big",   "blockquote", "body",   "br",   "center", "code",  "dd", "div",  "dl",   "dt",
      "em",    "embed", "h1",         "h2",     "h3",   "h4",     "h5",    "h6", "head", "hr",   "i",
      "img",   "li",    "listing",    "menu",   "meta", "nobr",   "ol",    "p",  "pre",  "ruby", "s",
      "small", "span",  "strong",     "strike", "sub",  "sup",    "table", "tt", "u",    "ul",   "var"};
  // Only these two end tags break out: an end tag of "div" does not, though its start tag does.
  if (tag.is_end_tag) return equals_ignoring_ascii_case(tag.name, "br") || equals_ignoring_ascii_case(tag.name, "p");
  if (std::ranges::any_of(kNames, [&](std::string_view name) { return equals_ignoring_ascii_case(tag.name, name); })) {
    return true;
  }
  // A font tag breaks out only with one of these attributes: size="2" is enough, class="x" alone
  // is not.
  return equals_ignoring_ascii_case(tag.name, "font") &&
         std::ranges::any_of(tag.attributes, [](const HtmlAttribute& attribute) {
           return equals_ignoring_ascii_case(attribute.name, "color") ||
                  equals_ignoring_ascii_case(attribute.name, "face") ||
                  equals_ignoring_ascii_case(attribute.name, "size");
         });
}

}  // namespace vesk::source
