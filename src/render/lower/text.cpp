#include "render/lower/text.h"

#include <cmath>
#include <optional>
#include <variant>

#include "render/lower/background.h"
#include "render/lower/border.h"

namespace vesk::render {
namespace {

constexpr double kWidestJoinedGap = 1.0 / 32;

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
  if (!(radius > 0)) return {};
  FillRadii radii{.uniform = {radius, radius}};
  if (!paint.first_piece || !paint.last_piece) {
    const double start = paint.first_piece ? radius : 0;
    const double end = paint.last_piece ? radius : 0;
    radii.corners = {start, end, end, start};
  }
  return radii;
}

void lower_inline_box(Primitives& out, const Rect& text, const ReaderRunPaint& paint) {
  const Edges<double> padding = paint.padding.value_or(Edges<double>{});
  const Edges<EdgeStroke> edges = strokes_of(paint);
  const double left = text.x - padding.left - edges.left.width;
  const double right = text.right() + padding.right + edges.right.width;
  const double top = paint.box_extent ? text.y + paint.box_extent->top : text.y - padding.top - edges.top.width;
  const double bottom = paint.box_extent ? text.y + paint.box_extent->bottom
                                         : text.y + paint.font_size + padding.bottom + edges.bottom.width;
  const Rect box{left, top, right - left, bottom - top};

  const FillRadii radii = radii_of(paint);
  if (paint.background_color) background_fill(out, box, radii, *paint.background_color, box.united(text));
  if (paint.borders) lower_borders(out, box, edges, radii.uniform);
}

}  // namespace

void TextLowering::lower_text(const DisplayTextCommand& run) {
  const ReaderRunPaint& paint = *run.paint;
  if (paint.has_inline_box()) lower_inline_box(out_, run.rect, paint);

  if (out_.size() != series_end_) series_begin_ = out_.size();
  out_.emplace_back(primitive::DecoratedText{run});
  series_end_ = out_.size();

  if (!paint.decoration) return;
  const ReaderTextDecoration& decoration = *paint.decoration;
  const Rect line{run.rect.x, std::round(run.rect.y + decoration.position - decoration.thickness / 2), run.rect.width,
                  crisp_thickness(decoration.thickness)};
  const bool continues = !paint.has_inline_box() && !paint.first_piece;
  if (continues && extend_previous_line(line, decoration.color)) return;
  out_.emplace_back(primitive::FillRect{line, decoration.color});
}

bool TextLowering::extend_previous_line(const Rect& line, const ReaderColor& color) {
  auto* previous = series_begin_ > 0 ? std::get_if<primitive::FillRect>(&out_[series_begin_ - 1]) : nullptr;
  if (!previous || previous->mode.kind != FillMode::Kind::Plain || previous->color != color) return false;
  Rect& rect = previous->rect;
  const bool touches = std::fabs(rect.right() - line.x) < kWidestJoinedGap;
  if (!touches || rect.y != line.y || rect.height != line.height) return false;
  rect.width = line.right() - rect.x;
  return true;
}

}  // namespace vesk::render
