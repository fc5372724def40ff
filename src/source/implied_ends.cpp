#include "source/implied_ends.h"

#include <algorithm>
#include <initializer_list>

namespace vesk::source {
namespace {

using Names = std::initializer_list<std::string_view>;

bool is_one_of(std::string_view name, Names names) { return std::ranges::find(names, name) != names.end(); }

// HTML §13.2.6.4.7: the start tags that close a paragraph.
bool closes_paragraph(std::string_view name) {
  return is_heading(name) ||
         is_one_of(name, {"address", "article", "aside",   "blockquote", "center", "dd",       "details",
                          "dialog",  "dir",     "div",     "dl",         "dt",     "fieldset", "figcaption",
                          "figure",  "footer",  "form",    "header",     "hgroup", "hr",       "li",
                          "listing", "main",    "menu",    "nav",        "ol",     "p",        "plaintext",
                          "pre",     "search",  "section", "summary",    "table",  "ul",       "xmp"});
}

// HTML §13.2.4.3: the elements that bound the search for an open paragraph.
bool bounds_button_scope(std::string_view name) {
  return is_one_of(name, {"applet", "button", "caption", "html", "marquee", "object", "table", "td", "template", "th"});
}

// HTML §13.2.4.3: the special category, where the search for an open list item stops.
bool is_special(std::string_view name) {
  return is_heading(name) ||
         is_one_of(
             name,
             {"applet", "area",     "article",  "aside",    "base",     "basefont",   "bgsound", "blockquote", "body",
              "br",     "button",   "caption",  "center",   "col",      "colgroup",   "dd",      "details",    "dir",
              "div",    "dl",       "dt",       "embed",    "fieldset", "figcaption", "figure",  "footer",     "form",
              "frame",  "frameset", "head",     "header",   "hgroup",   "hr",         "html",    "iframe",     "img",
              "input",  "keygen",   "li",       "link",     "listing",  "main",       "marquee", "menu",       "meta",
              "nav",    "noembed",  "noframes", "noscript", "object",   "ol",         "param",   "plaintext",  "pre",
              "script", "search",   "section",  "select",   "source",   "style",      "summary", "table",      "tbody",
              "td",     "template", "textarea", "tfoot",    "th",       "thead",      "title",   "tr",         "track",
              "ul",     "wbr",      "xmp"});
}

class OpenElements {
 public:
  explicit OpenElements(std::span<const std::string> open) : open_(open), depth_(open.size()) {}

  [[nodiscard]] std::size_t depth() const { return depth_; }

  // Closes the innermost of `targets` and all inside it, unless an element that `stops` comes first.
  template <typename Stops>
  void close_innermost(Names targets, Stops stops) {
    for (std::size_t at = depth_; at-- > 1;) {
      if (is_one_of(open_[at], targets)) {
        depth_ = at;
        return;
      }
      if (stops(open_[at])) return;
    }
  }

  // Closes the current element for as long as it is one of `names`.
  void close_current(Names names) {
    while (depth_ > 1 && is_one_of(open_[depth_ - 1], names)) --depth_;
  }

 private:
  std::span<const std::string> open_;
  std::size_t depth_;
};

// HTML §13.2.4.2: the elements that bound the scope of an end tag.
bool bounds_scope(std::string_view name) {
  return is_one_of(name, {"applet", "caption", "html", "marquee", "object", "table", "td", "template", "th"});
}

bool is_table_part(std::string_view name) {
  return is_one_of(name, {"caption", "col", "colgroup", "table", "tbody", "td", "tfoot", "th", "thead", "tr"});
}

bool stops_list_item_search(std::string_view name) {
  return is_special(name) && name != "address" && name != "div" && name != "p";
}

bool bounds_table_body(std::string_view name) { return is_one_of(name, {"table", "tbody", "tfoot", "thead"}); }

}  // namespace

bool is_heading(std::string_view name) { return is_one_of(name, {"h1", "h2", "h3", "h4", "h5", "h6"}); }

bool belongs_to_head(std::string_view name) {
  return is_one_of(name,
                   {"base", "basefont", "bgsound", "link", "meta", "noscript", "script", "style", "template", "title"});
}

bool belongs_to_noscript_in_head(std::string_view name) {
  return is_one_of(name, {"basefont", "bgsound", "link", "meta", "noframes", "style"});
}

bool is_special_element(std::string_view name) { return is_special(name) || name == "address" || name == "p"; }

// HTML §13.2.6.4.7 to §13.2.6.4.15, for the elements that an end tag is most often left out of. The table's own
// insertion modes are not followed: a row outside a body stays where it is written.
std::size_t open_after_start_tag(std::span<const std::string> open, std::string_view name) {
  OpenElements elements(open);
  if (!belongs_to_head(name)) elements.close_current({"head"});
  if (name == "li") elements.close_innermost({"li"}, stops_list_item_search);
  if (name == "dd" || name == "dt") elements.close_innermost({"dd", "dt"}, stops_list_item_search);
  if (closes_paragraph(name)) elements.close_innermost({"p"}, bounds_button_scope);
  if (is_heading(name)) elements.close_current({"h1", "h2", "h3", "h4", "h5", "h6"});
  if (name == "option") elements.close_current({"option"});
  if (name == "optgroup") elements.close_current({"option", "optgroup"});
  // A caption or a column group left open ends where the table's rows start.
  if (is_one_of(name, {"caption", "colgroup", "tbody", "tfoot", "thead", "tr", "td", "th"})) {
    elements.close_innermost({"caption"}, [](std::string_view current) { return current == "table"; });
    elements.close_current({"colgroup"});
  }
  if (name == "col") elements.close_current({"caption"});
  if (name == "tr") elements.close_innermost({"tr"}, bounds_table_body);
  if (name == "td" || name == "th") {
    elements.close_innermost({"td", "th"},
                             [](std::string_view current) { return current == "tr" || bounds_table_body(current); });
  }
  if (name == "tbody" || name == "thead" || name == "tfoot") {
    elements.close_innermost({"tbody", "thead", "tfoot"}, [](std::string_view current) { return current == "table"; });
  }
  if (name == "rb" || name == "rtc") elements.close_current({"rb", "rp", "rt", "rtc"});
  if (name == "rt" || name == "rp") elements.close_current({"rb", "rp", "rt"});
  return elements.depth();
}

// HTML §13.2.6.4.7, for the end tags of blocks and of elements that are neither blocks nor formatting.
bool end_tag_reaches(std::span<const std::string> open, std::string_view name) {
  if (is_table_part(name)) return std::ranges::find(open, name) != open.end();
  const bool closes_block = is_special_element(name);
  const auto stops = [&](std::string_view current) {
    if (!closes_block) return is_special_element(current);
    return bounds_scope(current) || (name == "li" && (current == "ol" || current == "ul"));
  };
  for (std::size_t at = open.size(); at-- > 0;) {
    if (open[at] == name) return true;
    if (stops(open[at])) return false;
  }
  return false;
}

}  // namespace vesk::source
