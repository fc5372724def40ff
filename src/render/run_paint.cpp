/*
 * Resolves a computed inline style, for one piece of its element, into a paint that is then shared
 * and never changed. Whatever would draw nothing is left out as an empty optional instead of being
 * stored as zero, because `has_inline_box` and the lowering of text decide by presence alone. The
 * piece settles which sides of the box exist and whether this text paints the box at all;
 * decorations are set either way.
 */
#include "render/run_paint.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/result.h"

namespace vesk::render {
namespace {

using style::BorderStyle;
using style::InlineFormattingStyle;
using RunBorders = Edges<std::optional<ReaderRunBorderEdge>>;

// Percentages have no basis once a line is laid out, and count as nothing.
double px_or_zero(const style::LengthPercentage& length) { return length.as_length().value_or(0); }

std::optional<double> unless_zero(double value) { return value == 0 ? std::nullopt : std::optional(value); }

// The text's own colour is the basis for colours that refer to it.
ReaderColor resolve_color(const style::ComputedColor& color, const InlineFormattingStyle& style) {
  return css_color(color.resolve(style.paint.color));
}

std::optional<ReaderColor> background_of(const InlineFormattingStyle& style) {
  const style::AbsoluteColor color = style.paint.background_color.resolve(style.paint.color);
  // A fully transparent background counts as none, so it does not give the text an inline box. Any
  // other alpha is kept.
  if (color.alpha() == 0) return std::nullopt;
  return css_color(color);
}

std::vector<ReaderTextShadow> shadows_of(const InlineFormattingStyle& style) {
  std::vector<ReaderTextShadow> shadows;
  for (const style::TextShadow& shadow : style.paint.text_shadows) {
    shadows.push_back(
        {resolve_color(shadow.color, style), {shadow.offset_x.value(), shadow.offset_y.value()}, shadow.blur.value()});
  }
  return shadows;
}

// Every line that the text or an element around it asks for, each in the colour of the one that asked for it. Where
// two ask for the same line in the same colour, it is drawn once.
std::vector<ReaderTextDecoration> decorations_of(const InlineFormattingStyle& style) {
  using enum ReaderTextDecoration::Kind;
  const style::TextDecoration& decoration = style.paint.text_decoration;
  const double size = style.font.size.value();
  // At size 30 the thickness is 3 and the gap 2, so the underline is centred at 24 + 2 + 1.5 =
  // 27.5 and its upper edge lies one gap below the baseline. At size 16 the thickness is 1, which
  // is also the least it can be.
  const double thickness = std::fmax(std::floor(size / 10), 1);
  const double gap = std::round(size / 16);
  std::vector<ReaderTextDecoration> lines;
  const auto add = [&](const style::TextDecorationLines& asked, ReaderColor color) {
    const auto add_line = [&](ReaderTextDecoration line) {
      // Position and thickness follow from the kind and this text's size, so two lines differ here
      // just by kind or colour.
      const auto same = [&](const ReaderTextDecoration& drawn) { return drawn == line; };
      if (std::ranges::none_of(lines, same)) lines.push_back(line);
    };
    if (asked.underline) add_line({Underline, color, kTextAscentRatio * size + gap + thickness / 2, thickness});
    // Centred half its thickness down, so that its upper edge meets the top of the text's
    // rectangle.
    if (asked.overline) add_line({Overline, color, thickness / 2, thickness});
    if (asked.line_through) add_line({LineThrough, color, 0.5 * size, 1});
  };
  // Lines of enclosing elements go in first, so the text's own are drawn over them.
  for (const style::EnclosingDecoration& enclosing : decoration.enclosing)
    add(enclosing.lines, css_color(enclosing.color));
  if (decoration.lines != style::TextDecorationLines{}) add(decoration.lines, resolve_color(decoration.color, style));
  return lines;
}

std::optional<Edges<double>> padding_of(const InlineFormattingStyle& style, RunPiece piece) {
  const auto sides = style.fragment.padding.map(px_or_zero);
  // In the order top, right, bottom, left: a middle piece of an element with padding 4 all round
  // gets {4, 0, 4, 0}.
  const Edges<double> padding{sides.top, piece.last ? sides.right : 0, sides.bottom, piece.first ? sides.left : 0};
  return padding == Edges<double>{} ? std::nullopt : std::optional(padding);
}

std::optional<ReaderRunBorderEdge> edge_of(const style::BorderEdge& edge, const InlineFormattingStyle& style) {
  if (!edge.is_visible()) return std::nullopt;
  // Visible styles other than dotted and dashed, such as double, become solid at the same width.
  const bool broken = edge.style == BorderStyle::Dotted || edge.style == BorderStyle::Dashed;
  return ReaderRunBorderEdge{edge.width.value(), resolve_color(edge.color, style),
                             broken ? edge.style : BorderStyle::Solid};
}

std::optional<RunBorders> borders_of(const InlineFormattingStyle& style, RunPiece piece) {
  const auto& border = style.fragment.border;
  RunBorders edges;
  edges.top = edge_of(border.top, style);
  edges.bottom = edge_of(border.bottom, style);
  if (piece.first) edges.left = edge_of(border.left, style);
  if (piece.last) edges.right = edge_of(border.right, style);
  // A middle piece of an element with just a left border ends up here, and so has no borders
  // rather than four empty ones.
  if (!edges.top && !edges.right && !edges.bottom && !edges.left) return std::nullopt;
  return edges;
}

}  // namespace

RunPaint::RunPaint(ReaderRunPaint paint) : paint_(std::make_shared<const ReaderRunPaint>(std::move(paint))) {}

RunPaint RunPaint::glyphs_only() const {
  // The copy shares the same underlying paint, so nothing is allocated.
  if (!paint_->has_inline_box() && paint_->decorations.empty()) return *this;
  // Spacing and shadows stay, since they belong to the glyphs. The piece flags and spans fall back
  // to their defaults.
  return RunPaint({.family_stack = paint_->family_stack,
                   .font_size = paint_->font_size,
                   .font_weight = paint_->font_weight,
                   .italic = paint_->italic,
                   .color = paint_->color,
                   .text_shadows = paint_->text_shadows,
                   .letter_spacing = paint_->letter_spacing,
                   .word_spacing = paint_->word_spacing});
}

RunPaint RunPaint::for_ruby(double font_size) const {
  // Ruby text stands as a whole of its own, hence both piece flags. Spacing, shadows and
  // decorations are dropped.
  return RunPaint({.family_stack = paint_->family_stack,
                   .font_size = font_size,
                   .font_weight = paint_->font_weight,
                   .italic = paint_->italic,
                   .color = paint_->color,
                   .first_piece = true,
                   .last_piece = true});
}

// Judges the style without knowing the piece, so it can be true where the paint of a single piece
// has no box: a middle piece with nothing but a left border, for one. Its tests must stay in step
// with `background_of`, `padding_of` and `borders_of`.
bool paints_inline_box(const InlineFormattingStyle& style) {
  const auto& box = style.fragment;
  return style.paint.background_color.resolve(style.paint.color).alpha() != 0 ||
         box.padding.any([](const style::LengthPercentage& side) { return px_or_zero(side) != 0; }) ||
         box.border.any([](const style::BorderEdge& edge) { return edge.is_visible(); });
}

PaintResult<RunPaint> run_paint(const InlineFormattingStyle& style, FamilyStack family_stack, RunPiece piece) {
  ReaderRunPaint paint{
      .family_stack = std::move(family_stack),
      .font_size = style.font.size.value(),
      .font_weight = style.font.weight.value(),
      .italic = style.font.slant.kind != style::FontSlant::Kind::Normal,
      .letter_spacing = unless_zero(px_or_zero(style.text.letter_spacing) + piece.extra_letter_spacing),
      .word_spacing = unless_zero(px_or_zero(style.text.word_spacing)),
      .first_piece = piece.first,
      .last_piece = piece.last,
  };
  paint.color = css_color(style.paint.color);
  if (piece.paints_box) paint.background_color = background_of(style);
  paint.text_shadows = shadows_of(style);
  paint.decorations = decorations_of(style);
  // When another text paints the box, all its fields stay empty and `has_inline_box` is false,
  // which also lets a later piece carry on the decoration line.
  if (piece.paints_box) {
    paint.padding = padding_of(style, piece);
    // The horizontal radius of the top left corner stands for all four. A percentage or a negative
    // value counts as 0, and so as no radius.
    paint.border_radius = unless_zero(std::fmax(px_or_zero(style.fragment.border_radius.top_left.horizontal), 0));
    paint.borders = borders_of(style, piece);
  }
  return RunPaint(std::move(paint));
}

}  // namespace vesk::render
