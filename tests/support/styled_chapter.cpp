/*
 * Wraps the pieces of a chapter in one XHTML document, parses it and has a publication styler
 * resolve its style tables. Both constructors go through one step that keeps either the tables or
 * an error message. Lookups then turn an element's id into its node index, which addresses both
 * the inline and the layout table.
 */
#include "support/styled_chapter.h"

#include <stdexcept>

#include <fmt/format.h>

namespace vesk::testing {

style::PublicationStyler make_styler(const std::vector<SheetFile>& sheets) {
  std::vector<publication::LoadedTextResource> resources;
  for (const auto& [href, css] : sheets) resources.push_back({href, std::make_shared<const std::string>(css)});
  return style::PublicationStyler(resources);
}

StyledChapter::StyledChapter(style::PublicationStyler& styler, const ChapterToStyle& chapter) {
  resolve(styler, chapter);
}

StyledChapter::StyledChapter(const ChapterToStyle& chapter, const std::vector<SheetFile>& sheets) {
  // This styler lives only as long as the constructor runs; the other constructor lets several
  // chapters share one.
  auto styler = make_styler(sheets);
  resolve(styler, chapter);
}

void StyledChapter::resolve(style::PublicationStyler& styler, const ChapterToStyle& chapter) {
  const std::string text = fmt::format(R"(<html xmlns="{}"><head>{}</head><body {}>{}</body></html>)",
                                       source::kXhtmlNamespace, chapter.head, chapter.body_attributes, chapter.body);
  parse_ = publication::parse_xhtml_with_source(text).value();
  auto tables = styler.resolve_prepared_chapter_style(chapter.path, parse_, chapter.viewport, chapter.options);
  if (tables) {
    tables_ = *std::move(tables);
  } else {
    error_ = tables.error().message();
  }
}

std::size_t StyledChapter::node(std::string_view id) const {
  // Failed styling surfaces at the first lookup and not in the constructor, so a test can also
  // read error() instead.
  if (!error_.empty()) throw std::runtime_error(error_);
  // If an id occurs twice, the first node in the source's order wins.
  for (const source::SourceNode& node : parse_.source->nodes()) {
    if (node.element() && node.element()->attribute("id") == id) return parse_.source->id_of(node).index;
  }
  throw std::runtime_error(fmt::format("no element has the id {}", id));
}

bool StyledChapter::has_inline_style(std::string_view id) const {
  return tables_.inline_styles.node_style(node(id)).has_value();
}

bool StyledChapter::has_layout_style(std::string_view id) const {
  return tables_.layout.node_style(node(id)).has_value();
}

const style::InlineFormattingStyle& StyledChapter::inline_style(std::string_view id) const {
  // The node's slot holds the key of a style in the same table, hence two steps; value() throws on
  // an empty slot.
  return tables_.inline_styles[tables_.inline_styles.node_style(node(id)).value()];
}

const style::LayoutStyle& StyledChapter::layout_style(std::string_view id) const {
  return tables_.layout[tables_.layout.node_style(node(id)).value()];
}

StyledChapter styled_div(std::string_view declarations) {
  // Doubled braces are fmt's escape for single ones.
  return StyledChapter({.body = R"(<div id="x"/>)"}, {{"css/a.css", fmt::format("div {{ {} }}", declarations)}});
}

}  // namespace vesk::testing
