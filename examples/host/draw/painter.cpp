/*
 * Draws a display list by visiting its primitives in order with one painter. Saves, restores,
 * transforms and clips change the Cairo context for the primitives after them, while fills,
 * strokes, shadows, images and text leave its state as they found it. Before anything is drawn,
 * the painter goes through all text records once to learn which way each line runs, which later
 * settles the direction of records that do not show their own.
 */
#include "host/draw/painter.h"

#include <cmath>
#include <numbers>

#include "host/draw/shadow.h"
#include "host/draw/text.h"

namespace vesk::host {
namespace {

// Cairo gives a context up for good when its transform cannot be inverted.
bool is_flat(double sx, double sy) { return std::abs(sx * sy) < 1e-12; }

struct PathTracer {
  cairo_t* cr;

  void operator()(const MoveTo& move) const { cairo_move_to(cr, move.to.x, move.to.y); }
  void operator()(const LineTo& line) const { cairo_line_to(cr, line.to.x, line.to.y); }
  void operator()(const Rect& rect) const { cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height); }
  void operator()(const Close&) const { cairo_close_path(cr); }

  void operator()(const Arc& arc) const {
    const double end = arc.start + arc.sweep;
    // Scaling by a zero radius would put the context into an error state, so a flat arc becomes
    // straight lines to its start and end points.
    if (is_flat(arc.rx, arc.ry)) {
      for (const double angle : {arc.start, end}) {
        cairo_line_to(cr, arc.center.x + arc.rx * std::cos(angle), arc.center.y + arc.ry * std::sin(angle));
      }
      return;
    }
    // An arc is traced on a unit circle under a stretched transform. Restoring the state brings
    // the transform back but keeps the path, which Cairo does not save with the state, so a later
    // stroke has an even width.
    const SavedState saved(cr);
    cairo_translate(cr, arc.center.x, arc.center.y);
    cairo_scale(cr, arc.rx, arc.ry);
    (arc.sweep < 0 ? cairo_arc_negative : cairo_arc)(cr, 0, 0, 1, arc.start, end);
  }

  void operator()(const Ellipse& ellipse) const {
    // Without a new subpath, Cairo would draw a line from the current point to the ellipse's
    // start.
    cairo_new_sub_path(cr);
    (*this)(Arc{ellipse.center, ellipse.rx, ellipse.ry, 0, 2 * std::numbers::pi});
    cairo_close_path(cr);
  }
};

// Adds to the context's current path, so callers can combine several shapes before they fill or
// clip.
void trace(cairo_t* cr, const Path& path) {
  for (const PathOp& op : path) std::visit(PathTracer{cr}, op);
}

class Painter {
 public:
  Painter(cairo_t* cr, const DisplayList& list, const Assets& assets) : cr_(cr), scale_(list.scale), assets_(assets) {
    // The whole list is counted first, since a record's direction may depend on others that come
    // later on its line.
    for (const Primitive& primitive : list.primitives) {
      if (const Text* run = std::get_if<Text>(&primitive)) count_direction(*run);
    }
  }

  void operator()(const Save&) const { cairo_save(cr_); }
  void operator()(const Restore&) const { cairo_restore(cr_); }
  void operator()(const Scalar&) const {}
  void operator()(const Translate& by) const { cairo_translate(cr_, by.dx, by.dy); }
  void operator()(const Rotate& by) const { cairo_rotate(cr_, by.angle); }

  void operator()(const Scale& by) const {
    // A flat scale leaves nothing to see. Clipping to an empty path hides what follows until the
    // next Restore, without an inverse that Cairo cannot compute.
    if (is_flat(by.sx, by.sy)) return (*this)(Clip{});
    cairo_scale(cr_, by.sx, by.sy);
  }

  // The operations work around the origin. With the origin at x = 10 and a scale of 2, x = 10
  // stays in place and x = 12 moves to 10 + 2 * 2 = 14.
  void operator()(const Transform& transform) const {
    cairo_translate(cr_, transform.origin.x, transform.origin.y);
    for (const TransformOp& op : transform.ops) std::visit(*this, op);
    cairo_translate(cr_, -transform.origin.x, -transform.origin.y);
  }

  void operator()(const Clip& clip) const {
    trace(cr_, clip.path);
    cairo_clip(cr_);
  }

  void operator()(const FillRect& fill) const { (*this)(FillPath{{fill.rect}, FillRule::NonZero, fill.color}); }

  void operator()(const FillPath& fill) const {
    // The fill rule is part of the saved state, so an even-odd fill does not change the rule for
    // later paths or clips.
    const SavedState saved(cr_);
    trace(cr_, fill.path);
    set_color(cr_, fill.color);
    if (fill.rule == FillRule::EvenOdd) cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr_);
  }

  void operator()(const StrokePath& stroke) const {
    const SavedState saved(cr_);
    trace(cr_, stroke.path);
    set_color(cr_, stroke.color);
    cairo_set_line_width(cr_, stroke.width);
    if (stroke.cap == LineCap::Round) cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    // Cairo rejects negative dashes and a pattern of zeros, so such a stroke is drawn solid. A
    // length of zero is allowed: with round caps it gives dots.
    if (stroke.dash && stroke.dash->length >= 0 && stroke.dash->gap > 0) {
      const double pattern[] = {stroke.dash->length, stroke.dash->gap};
      cairo_set_dash(cr_, pattern, 2, 0);
    }
    cairo_stroke(cr_);
  }

  void operator()(const BoxShadow& shadow) const {
    const SavedState saved(cr_);
    // The clip is set before the shadow is drawn, so nothing of the shadow falls inside the box
    // itself.
    if (shadow.box) clip_out(*shadow.box);
    draw_shadow(cr_, shadow.offset, shadow.sigma, shadow.color, [&](cairo_t* target) {
      trace(target, shadow.path);
      cairo_fill(target);
    });
  }

  void operator()(const Image& image) const {
    const auto picture = assets_.images.find(image.href);
    if (picture != assets_.images.end()) draw_image(cr_, image, picture->second);
  }

  void operator()(const Text& run) const {
    const SavedState saved(cr_);
    // The list's scale is applied to text records only; the other primitives are drawn with their
    // coordinates as they are.
    cairo_scale(cr_, scale_, scale_);
    const TextDirection direction = direction_of(run).value_or(direction_of_line(run));
    draw_text(cr_, run, shape(run, assets_.fonts, direction, assets_.language));
  }

 private:
  // Under the even-odd rule, a point inside both the rectangle and the hole is enclosed twice and
  // so left out. The rectangle covers the current clip, so outside the hole nothing is lost.
  void clip_out(const Path& hole) const {
    double left = 0, top = 0, right = 0, bottom = 0;
    cairo_clip_extents(cr_, &left, &top, &right, &bottom);
    cairo_rectangle(cr_, left, top, right - left, bottom - top);
    trace(cr_, hole);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr_);
  }

  // Records on one line are matched by the exact top of their rectangles. A width of 300 to the
  // left and 100 to the right adds up to -200, so the line counts as right to left.
  void count_direction(const Text& run) {
    const std::optional<TextDirection> direction = direction_of(run);
    if (direction)
      rightward_width_[run.rect.y] += direction == TextDirection::LeftToRight ? run.rect.width : -run.rect.width;
  }

  // A bracket that is a record of its own is mirrored when most of its line runs from right to left.
  TextDirection direction_of_line(const Text& run) const {
    const auto line = rightward_width_.find(run.rect.y);
    return line != rightward_width_.end() && line->second < 0 ? TextDirection::RightToLeft : TextDirection::LeftToRight;
  }

  cairo_t* cr_;
  double scale_;
  const Assets& assets_;
  /// For the top of each line, how much more of it runs to the right than to the left.
  std::map<double, double> rightward_width_;
};

}  // namespace

void paint(cairo_t* cr, const DisplayList& list, const Assets& assets) {
  const Painter painter(cr, list, assets);
  for (const Primitive& primitive : list.primitives) std::visit(painter, primitive);
}

}  // namespace vesk::host
