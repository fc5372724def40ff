/*
 * Takes a chapter from its source to its two style tables. A document is built once from the
 * arena; each resolving call then computes the cascade over it and projects the same computed
 * styles twice, for inline and for layout. Both projections get one page frame, so that the sides
 * of their boxes agree. The first step that fails ends the call with a StyleError.
 */
#include "style/cascader/style_document.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/debug_form.h"
#include "base/result.h"
#include "style/cascader/break_properties.h"
#include "style/cascader/projection/inline.h"
#include "style/cascader/projection/layout.h"

namespace vesk::style {
namespace {

StyleResult<css::Url> parse_url(std::string_view label, std::string_view text) {
  auto url = css::Url::parse(text);
  if (url) return *std::move(url);
  return std::unexpected(StyleError{fmt::format("invalid {} URL {}: {}", label, quoted(text), describe(url.error()))});
}

}  // namespace

StyleResult<std::shared_ptr<const css::Stylesheet>> parse_stylesheet(std::string_view text, std::string_view url) {
  VESK_TRY(base, parse_url("stylesheet", url));
  // When the rewrite yields nothing, the sheet is parsed as it came.
  const auto rewritten = break_properties::rewrite(text, break_properties::TextKind::Stylesheet);
  return css::Stylesheet::parse(rewritten ? *rewritten : text, base);
}

StyleResult<StyleDocument> StyleDocument::from_source(const source::SourceArena& arena, std::string_view url) {
  VESK_TRY(base, parse_url("document", url));
  VESK_TRY(storage, DomStorage::build(arena, base));
  return StyleDocument(std::move(storage));
}

StyleResult<StyleTables> StyleDocument::resolve_production_slice(const css::Cascade& cascade,
                                                                 std::optional<WritingMode> page_writing_mode,
                                                                 source::NodeId body) const {
  const css::DocumentStyles styles = cascade.compute(storage_.document());
  // Only vertical-rl turns the page: with no mode given and a body in vertical-rl, `page` is
  // VerticalRl and the frame is Turned. Any other mode is laid out upright.
  const WritingMode page = page_writing_mode.value_or(writing_mode_of(body, styles));
  const auto frame = page == WritingMode::VerticalRl ? projection::PageFrame::Turned : projection::PageFrame::Upright;
  auto inline_styles = projection::project_inline(storage_, styles, frame);
  if (!inline_styles) return std::unexpected(StyleError{inline_styles.error().message});
  auto layout = projection::project_layout(storage_, styles, frame);
  if (!layout) return std::unexpected(StyleError{layout.error().message});
  return StyleTables{*std::move(layout), *std::move(inline_styles), page};
}

WritingMode StyleDocument::writing_mode_of(source::NodeId node, const css::DocumentStyles& styles) const {
  const auto elements = storage_.elements();
  // Styles are looked up by an element's place in this list, so a node found fourth has its style
  // at index 3. A node that is not in the list, or has no style, counts as horizontal.
  const auto found = std::ranges::find(elements, node, &DomStorage::ElementMetadata::node);
  const css::ComputedStyle* style =
      found == elements.end() ? nullptr : styles.style(static_cast<css::ElementIndex>(found - elements.begin()));
  return style && style->writing_mode == css::WritingMode::VerticalRl ? WritingMode::VerticalRl
                                                                      : WritingMode::HorizontalTb;
}

}  // namespace vesk::style
