/*
 * Walks all nodes of a chapter's source tree and gathers the style sheets that it links or embeds.
 * `collect_author_stylesheets` decides what counts as a sheet, and the two issue helpers then read
 * the same element's attributes. An issue never removes a sheet here: it travels along as text,
 * and the caller decides what to do with it. Links are not loaded; just their href is recorded.
 */
#include "publication/xhtml/author_stylesheets.h"

#include <algorithm>
#include <utility>

#include <fmt/core.h>

#include "base/ascii.h"
#include "base/white_space.h"
#include "publication/xhtml/attributes.h"

namespace vesk::publication {
namespace {

using source::SourceElement;
using Kind = AuthorStylesheetSource::Kind;

// `rel` holds a list of tokens, so "alternate stylesheet" has both relations: such a link is
// collected and also gets the issue for alternates.
bool has_relation(const SourceElement& link, std::string_view relation) {
  return std::ranges::any_of(split_white_space(link.attribute("rel").value_or("")),
                             [&](std::string_view token) { return equals_ignoring_ascii_case(token, relation); });
}

std::vector<std::string> stylesheet_selection_issues(const SourceElement& element, Kind kind) {
  const std::string_view label = element.name.local;
  std::vector<std::string> issues;
  if (kind == Kind::Link && has_relation(element, "alternate")) {
    issues.emplace_back("alternate stylesheet activation is not modeled");
  }
  // The attribute's presence is enough, so `disabled="false"` is reported too.
  if (element.attribute("disabled")) issues.push_back(fmt::format("{} disabled state is not modeled", label));
  const std::string_view type = trimmed_attribute(element, "type");
  // A missing or blank type counts as CSS.
  if (!type.empty() && !equals_ignoring_ascii_case(type, "text/css")) {
    issues.push_back(fmt::format("{} stylesheet type is not CSS: {}", label, type));
  }
  if (kind == Kind::Style && element.attribute("scoped")) {
    issues.emplace_back("scoped style applicability is not modeled");
  }
  return issues;
}

std::vector<std::string> stylesheet_media_environment_issues(const SourceElement& element) {
  const std::string_view media = trimmed_attribute(element, "media");
  // A missing or blank `media` applies everywhere, as "all" does. Any other value is reported
  // without being evaluated, even a plain "screen".
  if (media.empty() || equals_ignoring_ascii_case(media, "all")) return {};
  return {fmt::format("{} media applicability is not modeled: {}", element.name.local, media)};
}

}  // namespace

std::vector<AuthorStylesheetSource> collect_author_stylesheets(const source::SourceArena& arena) {
  std::vector<AuthorStylesheetSource> sheets;
  for (const source::SourceNode& node : arena.nodes()) {
    const SourceElement* element = node.element();
    if (element == nullptr) continue;
    const auto add = [&](Kind kind, std::string_view content) {
      // The content is copied because a style element's text is a local string that ends with its
      // branch.
      sheets.push_back({kind, arena.id_of(node), std::string(content), stylesheet_selection_issues(*element, kind),
                        stylesheet_media_environment_issues(*element)});
    };
    if (element->name.local == "link") {
      const auto href = element->attribute("href");
      if (href && has_relation(*element, "stylesheet")) add(Kind::Link, *href);
    } else if (element->name.local == "style") {
      const std::string text = arena.text_content(arena.id_of(node));
      // A style element with nothing but white space yields no entry at all.
      if (!is_blank(text)) add(Kind::Style, trim(text));
    }
  }
  return sheets;
}

}  // namespace vesk::publication
