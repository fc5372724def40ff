// The style tables as the tree builder sees them: every element has a style, if only a default one, and whatever is
// worked out from a style is worked out once. A `label` names the element in degradations and errors.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include <absl/container/flat_hash_map.h>

#include "layout/bridge/box_paint.h"
#include "layout/bridge/capability.h"
#include "layout/bridge/degradations.h"
#include "layout/fragment/formatting_tree.h"
#include "publication/epub_error.h"
#include "source/source_tree.h"

namespace vesk::layout {

// A box's layout style with its borders counted into its padding, and how the box is painted.
struct DecoratedBox {
  style::LayoutStyleId layout_style;
  SharedBoxPaint paint;  // Null when there is nothing to paint.
};

enum class InlineRole : std::uint8_t { Text, Box };

class BuilderStyles {
 public:
  template <class T>
  using Result = publication::EpubResult<T>;

  static Result<BuilderStyles> over(FormattingTreeStyles& tables, Degradations& degradations);

  // These references are valid until the next style is derived.
  const style::LayoutStyle& operator[](style::LayoutStyleId id) const { return tables_.layout[id]; }
  const style::InlineFormattingStyle& operator[](style::StyleId id) const { return tables_.inline_styles[id]; }

  style::LayoutStyleId anonymous_block_style() const { return anonymous_block_style_; }
  style::LayoutStyleId layout_style_id(source::NodeId node, std::string_view label);
  style::StyleId inline_style_id(source::NodeId node, std::string_view label);

  // Nothing for a node without a layout style.
  std::optional<style::LayoutDisplay> display(source::NodeId node) const;
  // Left to right for a node without an inline style.
  style::Direction direction(source::NodeId node) const;
  bool is_hidden(source::NodeId node, std::string_view label);
  // Whether the element makes no box of its own, and its content is laid out where it stands (CSS Display 3 §2.5).
  bool is_contents(source::NodeId node) const;

  // Whether white space collapses in text of that style.
  bool collapses_white_space(style::StyleId id);

  void check_block_capabilities(style::LayoutStyleId id, std::string_view label);
  void check_inline_capabilities(style::StyleId id, InlineRole role, std::string_view label);

  Result<DecoratedBox> decorate(source::NodeId node, style::LayoutStyleId layout_style, std::string_view label);

  // A container's style for its text: without the background, padding, borders and margins, which its box has.
  Result<style::StyleId> container_text_style(style::StyleId id);
  // Centres the text of a flex container that centres its content, which is all of flex layout that we do.
  Result<style::StyleId> flex_centered_text_style(style::LayoutStyleId container, style::StyleId id);
  // The strut of an anonymous flow, whose first line is not its container's.
  Result<style::StyleId> unindented_style(style::StyleId id);
  // Decoration lines run on through an element's descendants (CSS Text Decoration 3 §2.1).
  Result<style::StyleId> with_propagated_decoration(style::StyleId enclosing, style::StyleId own);
  // The style of text inside a `display: contents` element: what it inherits from that element, and from the box
  // around it only the decoration lines, for the element has no box to give it a background, a border or a shift.
  Result<style::StyleId> contents_text_style(style::StyleId enclosing, style::StyleId own);

 private:
  BuilderStyles(FormattingTreeStyles& tables, Degradations& degradations, style::LayoutStyleId anonymous_block_style,
                style::StyleId fallback_inline_style);

  Result<style::LayoutStyleId> style_with_border_padding(style::LayoutStyleId id, const Edges<double>& widths,
                                                         std::string_view label);

  // Interns a copy of `id` changed by `edit`, unless `memo` knows the outcome under `key`.
  template <class Key, class Edit>
  Result<style::StyleId> derive(absl::flat_hash_map<Key, style::StyleId>& memo, Key key, style::StyleId id,
                                std::string_view what, Edit edit);

  FormattingTreeStyles& tables_;
  Degradations& degradations_;
  style::LayoutStyleId anonymous_block_style_;
  style::StyleId fallback_inline_style_;

  absl::flat_hash_map<style::LayoutStyleId, CapabilityViolation> block_violations_;
  absl::flat_hash_map<std::pair<style::StyleId, InlineRole>, CapabilityViolation> inline_violations_;
  absl::flat_hash_map<style::StyleId, PlannedBoxPaint> box_paints_;
  absl::flat_hash_map<style::StyleId, style::StyleId> container_text_styles_;
  absl::flat_hash_map<style::StyleId, style::StyleId> centered_styles_;
  absl::flat_hash_map<style::StyleId, style::StyleId> unindented_styles_;
  absl::flat_hash_map<std::pair<style::StyleId, style::StyleId>, style::StyleId> decorated_styles_;
  absl::flat_hash_map<std::pair<style::StyleId, style::StyleId>, style::StyleId> contents_styles_;
};

}  // namespace vesk::layout
