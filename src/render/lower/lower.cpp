/*
 * Turns display commands into primitives in two passes: `lower_commands` works in unscaled px and
 * keeps the order of the commands, then `lower` scales each primitive in place. Blocks, rules,
 * decorated text and transforms are worked out by helpers, while most other commands pass through
 * nearly unchanged. Save and Restore commands are copied one for one, so their pairing is up to
 * the caller.
 */
#include "render/lower/lower.h"

#include <cmath>

#include "base/overloaded.h"
#include "render/lower/block.h"
#include "render/lower/path.h"
#include "render/lower/scale.h"
#include "render/lower/stroke.h"
#include "render/lower/text.h"

namespace vesk::render {
namespace {

primitive::Transform lower_transform(const command::Transform& command) {
  primitive::Transform lowered{command.origin};
  // The order of the operations is kept, since a move before a turn does not end where the same
  // move after it does.
  for (const DisplayTransformOp& op : command.ops) {
    lowered.ops.push_back(match(
        op,
        [&](const transform::Translate& move) -> primitive::TransformOp {
          return primitive::Translate{move.x.resolve(command.reference.width),
                                      move.y.resolve(command.reference.height)};
        },
        [](const transform::Rotate& rotate) -> primitive::TransformOp { return rotate; },
        [](const transform::Scale& scale) -> primitive::TransformOp { return scale; }));
  }
  return lowered;
}

void lower_rule(Primitives& out, const command::Rule& rule) {
  const Rect& rect = rule.rect;
  // The stroke's line runs through the middle of the rule, and the shorter side is its thickness:
  // a rect 100 by 2 at y 10 gives a line at y 11, 2 thick. A square counts as horizontal.
  if (rect.height <= rect.width) {
    const double y = rect.y + rect.height / 2;
    stroke_edge(out, {rule.color, rect.height, rule.style}, {rect.x, y}, {rect.right(), y});
  } else {
    const double x = rect.x + rect.width / 2;
    stroke_edge(out, {rule.color, rect.width, rule.style}, {x, rect.y}, {x, rect.bottom()});
  }
}

Primitives lower_commands(std::span<const DisplayCommand> commands, ImageSizeLookup image_size) {
  Primitives out;
  // Only a first guess: a block can give several primitives, and a fill without a colour gives
  // none.
  out.reserve(commands.size());
  TextLowering text(out);
  for (const DisplayCommand& command : commands) {
    match(
        command, [&](const command::Save& save) { out.emplace_back(save); },
        [&](const command::Restore& restore) { out.emplace_back(restore); },
        [&](const command::Translate& move) { out.emplace_back(move); },
        [&](const command::Scalar& scalar) { out.emplace_back(scalar); },
        [&](const command::Transform& transform) { out.emplace_back(lower_transform(transform)); },
        [&](const command::Clip& clip) { out.emplace_back(primitive::Clip{rounded_rect(clip.rect, clip.radii)}); },
        [&](const command::FillRect& fill) {
          if (fill.color) out.emplace_back(primitive::FillRect{fill.rect, *fill.color, {FillMode::Kind::Frame}});
        },
        [&](const command::Block& block) { lower_block(out, block, image_size); },
        [&](const command::DecoratedText& decorated) { text.lower_text(decorated.run); },
        [&](const command::TextRun& plain) { out.emplace_back(primitive::TextRun{plain.run}); },
        [&](const command::Image& image) {
          out.emplace_back(primitive::Image{image.href, image.destination, image.source});
        },
        [&](const command::Rule& rule) { lower_rule(out, rule); });
  }
  return out;
}

}  // namespace

PaintResult<PrimitiveList> lower(std::span<const DisplayCommand> commands, ImageSizeLookup image_size, double scale) {
  // NaN is not <= 0, so only `isfinite` stops it.
  if (!std::isfinite(scale) || scale <= 0) return std::unexpected("render ratio is not a finite positive number");
  PrimitiveList list{lower_commands(commands, image_size), scale};
  // Scaling comes last because lowering snaps boxes to whole unscaled px; scaled first, they would
  // snap to other edges.
  for (Primitive& primitive : list.primitives) scale_primitive(primitive, scale);
  return list;
}

}  // namespace vesk::render
