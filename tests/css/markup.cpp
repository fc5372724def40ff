/*
 * Turns a small markup into a css::Document in one pass from left to right. The helpers cut pieces
 * off the front of a shared view, and the constructor keeps track of the open element while
 * add_element reads one start tag. Names and values are views into text_, and elements point at
 * blocks in blocks_, so both must stay in place as long as the document is used.
 */
#include "css/markup.h"

#include <utility>
#include <vector>

#include "base/invariant.h"

namespace vesk::testing {
namespace {

std::string_view take_until(std::string_view& rest, std::string_view stops) {
  // Without a stop the search yields npos, and substr then takes all that is left. The stop itself
  // stays in `rest`.
  const std::string_view taken = rest.substr(0, rest.find_first_of(stops));
  rest.remove_prefix(taken.size());
  return taken;
}

bool skip(std::string_view& rest, std::string_view prefix) {
  const bool found = rest.starts_with(prefix);
  if (found) rest.remove_prefix(prefix.size());
  return found;
}

// A name, which may have a prefix, and a value, which may be quoted or missing.
css::Attribute take_attribute(std::string_view& rest) {
  css::Attribute attribute{.local_name = take_until(rest, " :=/>")};
  // What was read first turns out to be the prefix: for `epub:type`, exchange puts `type` in the
  // name and hands `epub` on as the URI.
  if (skip(rest, ":")) attribute.namespace_uri = std::exchange(attribute.local_name, take_until(rest, " =/>"));
  // The quoted form must be tried first, since a bare `=` would match it too and take the quote
  // into the value.
  if (skip(rest, "='")) {
    attribute.value = take_until(rest, "'");
    skip(rest, "'");
  } else if (skip(rest, "=")) {
    attribute.value = take_until(rest, " />");
  }
  return attribute;
}

}  // namespace

const css::Url& sheet_url() {
  static const css::Url url = css::Url::parse("https://books.invalid/styles/main.css").value();
  return url;
}

Markup::Markup(std::string text, Reading reading) : text_(std::move(text)) {
  document_.set_reads_as_html(reading == Reading::Html);
  css::ElementIndex open = css::kNoElement;
  // Text before the next tag is skipped here, along with the `>` left over from a start tag.
  for (std::string_view rest = text_; take_until(rest, "<"), !rest.empty();) {
    if (skip(rest, "</>")) {
      open = document_.links(open).parent;
      continue;
    }
    skip(rest, "<");
    const css::ElementIndex element = add_element(open, rest);
    if (!skip(rest, "/>")) open = element;
  }
}

css::ElementIndex Markup::add_element(css::ElementIndex parent, std::string_view& rest) {
  const css::Attribute tag = take_attribute(rest);
  css::Element element{.local_name = tag.local_name,
                       .namespace_uri = tag.namespace_uri == "html" ? css::kHtmlNamespace : tag.namespace_uri};
  if (parent != css::kNoElement) element.language = document_.element(parent).language;
  if (tag.local_name == "input") element.form_state = css::FormState::Enabled;

  std::vector<css::Attribute> attributes;
  while (skip(rest, " ")) {
    // The binding is a copy, so it does not depend on the vector's storage, which may move as it
    // grows.
    const auto [name, uri, value] = attributes.emplace_back(take_attribute(rest));
    if (name == "id") element.id = value;
    if (name == "lang") element.language = value;
    if (name == "href") element.is_link = true;
    if (name == "disabled") element.form_state = css::FormState::Disabled;
    // The deque keeps earlier blocks at their addresses when it grows, so pointers already stored
    // in elements stay valid.
    if (name == "style" || name == "hints") {
      (name == "style" ? element.style_attribute : element.presentational_hints) =
          &blocks_.emplace_back(css::DeclarationBlock::parse(value, sheet_url()));
    }
  }
  // Only text directly after the start tag counts, white space included.
  element.has_text = rest.starts_with('>') && !rest.starts_with("><");
  return document_.add(parent, element, attributes);
}

css::ElementIndex Markup::find(std::string_view id) const {
  for (css::ElementIndex element = 0; element < document_.size(); ++element) {
    if (document_.element(element).id == id) return element;
  }
  invariant_stop("the markup has an element with the id");
}

std::string repeat(std::string_view piece, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += piece;
  return text;
}

}  // namespace vesk::testing
