/*
 * Lowers a text in paint order: the background and borders of its inline box, then the glyphs,
 * then the decoration lines. Between calls it keeps the indices of the lines that may still grow
 * and the size of the list when it finished, so a following piece can lengthen a line already in
 * the list. Texts must therefore come in display order, and primitives must not be removed or
 * moved in between.
 */
#include "render/lower/text.h"

#include <cmath>
#include <optional>
#include <variant>

#include "render/lower/background.h"
#include "render/lower/border.h"
#include "render/lower/path.h"

namespace vesk::render {
namespace {

// Ends that differ by less than this count as touching: 100.02 joins 100, while 100.04 does not.
constexpr double kWidestJoinedGap = 1.0 / 32;

// A missing edge becomes the default stroke of width 0, so that callers can add up widths without
// checking for it.
Edges<EdgeStroke> strokes_of(const ReaderRunPaint& paint) {
  if (!paint.borders) return {};
  const auto stroke = [](const std::optional<ReaderRunBorderEdge>& edge) {
    return edge ? EdgeStroke{edge->color, edge->width, edge->style} : EdgeStroke{};
  };
  const auto& [top, right, bottom, left] = *paint.borders;
  return {stroke(top), stroke(right), stroke(bottom), stroke(left)};
}

// A box that is cut into pieces is round only at its two ends.
FillRadii radii_of(const ReaderRunPaint& paint) {
  const double radius = paint.border_radius.value_or(0);
  // Without a radius `corners` stays empty too, so even a cut box then takes the plain path
  // through `lower_borders`.
  if (!(radius > 0)) return {};
  FillRadii radii{.uniform = {radius, radius}};
  if (!paint.first_piece || !paint.last_piece) {
    const double start = paint.first_piece ? radius : 0;
    const double end = paint.last_piece ? radius : 0;
    // With radius 4, a first piece that is not the last gets {4, 0, 0, 4}. `uniform` keeps the
    // full radius, which `sliced_borders` needs.
    radii.corners = {start, end, end, start};
  }
  return radii;
}

// A box that an element's line cuts short has no border on that side, and its corners there are square. It shows the
// part of the border that the whole box would have, as if that went on past the cut.
void sliced_borders(Primitives& out, const Rect& box, Edges<EdgeStroke> edges, double radius, bool has_left,
                    bool has_right) {
  const Rect shown = snap_to_pixels(box);
  const double widest =
      std::fmax(std::fmax(edges.top.width, edges.bottom.width), std::fmax(edges.left.width, edges.right.width));
  // Far enough out that the corner curves and the side's own border fall outside the clip. With
  // radius 4 and widest edge 1.5 this is 7, so a box from 10 to 60 without a left side is drawn
  // from 3 to 60.
  const double beyond = std::ceil(radius + widest) + 1;
  Rect whole = shown;
  if (!has_left) {
    whole.x -= beyond;
    whole.width += beyond;
    edges.left = edges.top;
  }
  if (!has_right) {
    whole.width += beyond;
    edges.right = edges.top;
  }
  out.emplace_back(primitive::Save{});
  out.emplace_back(primitive::Clip{rounded_rect(shown, Radii{})});
  lower_borders(out, whole, edges, {radius, radius});
  out.emplace_back(primitive::Restore{});
}

void lower_inline_box(Primitives& out, const Rect& text, const ReaderRunPaint& paint) {
  const Edges<double> padding = paint.padding.value_or(Edges<double>{});
  const Edges<EdgeStroke> edges = strokes_of(paint);
  // With the text at 100, a span from 0 to 80, padding 4 and borders 1, the box runs from 95 to
  // 185.
  const double content_left = paint.box_span ? text.x + paint.box_span->left : text.x;
  const double content_right = paint.box_span ? text.x + paint.box_span->right : text.right();
  const double left = content_left - padding.left - edges.left.width;
  const double right = content_right + padding.right + edges.right.width;
  // An extent already gives the outer edges, so padding and borders are not added to it.
  const double top = paint.box_extent ? text.y + paint.box_extent->top : text.y - padding.top - edges.top.width;
  const double bottom = paint.box_extent ? text.y + paint.box_extent->bottom
                                         : text.y + paint.font_size + padding.bottom + edges.bottom.width;
  const Rect box{left, top, right - left, bottom - top};

  const FillRadii radii = radii_of(paint);
  if (paint.background_color) background_fill(out, box, radii, *paint.background_color, box.united(text));
  if (!paint.borders) return;
  if (radii.corners) {
    sliced_borders(out, box, edges, radii.uniform.x, paint.first_piece, paint.last_piece);
  } else {
    lower_borders(out, box, edges, radii.uniform);
  }
}

}  // namespace

void TextLowering::lower_text(const DisplayTextCommand& run) {
  const ReaderRunPaint& paint = *run.paint;
  if (paint.has_inline_box()) lower_inline_box(out_, run.rect, paint);

  // This must follow the inline box: whatever that or another caller appended lies after the open
  // lines and closes them.
  if (out_.size() != open_lines_end_) open_lines_.clear();
  out_.emplace_back(primitive::DecoratedText{run});

  const bool continues = !paint.has_inline_box() && !paint.first_piece;
  std::vector<std::size_t> lines;
  const BoxSpan across = paint.decoration_span.value_or(BoxSpan{0, run.rect.width});
  for (const ReaderTextDecoration& decoration : paint.decorations) {
    if (across.right <= across.left) break;
    // The position is that of the centre. With the text at 20, position 14.2 and thickness 1.6,
    // the top is round(33.4) = 33 and the height 1.
    const Rect line{run.rect.x + across.left, std::round(run.rect.y + decoration.position - decoration.thickness / 2),
                    across.right - across.left, crisp_thickness(decoration.thickness)};
    if (continues && extend_previous_line(line, decoration.color)) continue;
    lines.push_back(out_.size());
    out_.emplace_back(primitive::FillRect{line, decoration.color});
  }
  // A line carried on from the text before stays open for the text after.
  open_lines_.insert(open_lines_.end(), lines.begin(), lines.end());
  // A text that starts anew leaves open just its own lines, and one without decorations leaves
  // none.
  if (paint.decorations.empty() || !continues) open_lines_ = std::move(lines);
  open_lines_end_ = out_.size();
}

bool TextLowering::extend_previous_line(const Rect& line, const ReaderColor& color) {
  // Indices stay good when the list grows and reallocates, which pointers to the fills would not.
  for (const std::size_t index : open_lines_) {
    auto* previous = std::get_if<primitive::FillRect>(&out_[index]);
    if (!previous || previous->mode.kind != FillMode::Kind::Plain || previous->color != color) continue;
    Rect& rect = previous->rect;
    const bool touches = std::fabs(rect.right() - line.x) < kWidestJoinedGap;
    if (!touches || rect.y != line.y || rect.height != line.height) continue;
    // Measured from the old left end, so a small gap or overlap at the joint vanishes: 10 to 60
    // joined by 60 to 90 becomes 80 wide.
    rect.width = line.right() - rect.x;
    return true;
  }
  return false;
}

}  // namespace vesk::render
