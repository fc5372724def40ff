/*
 * Answers what the painters of a page keep asking: which bytes of a flow a run stands for, whether
 * a run can show at all, and which paint its style gives. A `Flow` is put together anew from the
 * chapter for each request, while the painter keeps family stacks by style and finished paints by
 * style and piece. The visibility tests lean towards painting.
 */
#include "paint/page_painter.h"

#include <bit>
#include <cmath>
#include <memory>

#include "base/invariant.h"
#include "base/result.h"
#include "base/utf8.h"

namespace vesk::paint {

bool Flow::is_inside_its_item(const layout::TextFragment& run) const {
  // The index is checked first, since the item's bounds are looked up with it. An empty run at
  // either end of the item counts as inside.
  return run.item < items.size() && text.item_start(run.item) <= run.start && run.start <= run.end &&
         run.end <= text.item_end(run.item);
}

std::string_view Flow::text_of(const layout::TextFragment& run) const {
  invariant(is_char_boundary(text.text, run.start) && is_char_boundary(text.text, run.end),
            "text run holds whole characters");
  return text.text.substr(run.start, run.end - run.start);
}

std::string_view Flow::drawn_text(const layout::TextFragment& run,
                                  std::span<const layout::ClusterPosition> clusters) const {
  if (clusters.empty()) return {};
  // An empty run may still have a cluster, at its end.
  const std::uint32_t last = clusters.back().byte_offset;
  // A last cluster at or past the run's end belongs to a grapheme that runs on. For a run over
  // bytes 4 to 7 with a two-byte mark at 7, the text reaches to 9.
  if (last < run.end || run.start == run.end) return text_of(run);
  invariant(last < text.text.size() && is_char_boundary(text.text, last), "a cluster starts a character of its flow");
  return text.text.substr(run.start, char_at(text.text, last).end() - run.start);
}

std::optional<std::string> Flow::link(std::size_t index) const {
  if (index >= sources.size() || !sources[index].link) return std::nullopt;
  return *sources[index].link;
}

std::optional<std::string> Flow::alt(std::size_t index) const {
  return index < sources.size() ? sources[index].alt : std::nullopt;
}

PaintResult<Flow> PagePainter::flow_of(const layout::LineFragment& line) const {
  const auto* flow = chapter_.tree.node(line.node).as<layout::InlineFlow>();
  if (!flow) return std::unexpected("line fragment source is not an inline flow");
  return Flow{line.node, flow->items, chapter_.item_sources(line.node), chapter_.tree.flow_text(line.node)};
}

bool PagePainter::may_show(double left, double width, const render::ReaderRunPaint& paint) const {
  constexpr double kStrayEms = 4;
  if (column() || transforms_ > 0 || !paint.text_shadows.empty() || paint.has_inline_box()) return true;
  // At a font size of 16 the margin is 64 px: with the visible part starting at 0, a run that ends
  // at -60 is kept and one that ends at -100 is not.
  const double stray = kStrayEms * paint.font_size;
  return left + width >= context_.visible_left - stray && left <= context_.visible_right + stray;
}

// A shadow's blur fades out within about three of its standard deviations, which is half the blur radius. One whose
// radius is hundreds of ems cannot show: even below an endless column of solid ink, it stays under half a step of an
// 8-bit channel.
bool PagePainter::may_show_down(double top, double length, const render::ReaderRunPaint& paint) const {
  constexpr double kStrayEms = 4;
  constexpr double kBlurReach = 1.5;
  constexpr double kUnseenBlurEms = 400;
  if (transforms_ > 0 || paint.has_inline_box()) return true;
  const double stray = kStrayEms * paint.font_size;
  const auto reaches = [&](double shift, double reach) {
    return top + shift + length >= context_.visible_top - stray - reach &&
           top + shift <= context_.visible_bottom + stray + reach;
  };
  if (std::isnan(stray) || reaches(0, 0)) return true;
  for (const render::ReaderTextShadow& shadow : paint.text_shadows) {
    if (std::isnan(shadow.offset.y) || std::isnan(shadow.blur)) return true;
    const double blur = std::fabs(shadow.blur);
    // Each shadow is tried at its own shift. With a visible bottom of 600 and a font size of 16,
    // text at 900 is out of reach, but its shadow 300 higher with a blur of 20 shows, as 600 is
    // within 600 + 64 + 30.
    if (!(blur > kUnseenBlurEms * paint.font_size) && reaches(shadow.offset.y, kBlurReach * blur)) return true;
  }
  return false;
}

double PagePainter::snap_to_device(double px) const {
  // At a scale of 1.5, 10.2 px is 15.3 device pixels, which rounds to 15 and gives 10 px. The
  // scale must not be zero.
  return std::round(context_.device_scale * px) / context_.device_scale;
}

PaintResult<render::RunPaint> PagePainter::run_paint(style::StyleId id, render::RunPiece piece) {
  // The spacing is compared by its bits, so even a NaN finds its own entry again.
  const RunPaintKey key{id, piece.first, piece.last, std::bit_cast<std::uint64_t>(piece.extra_letter_spacing),
                        piece.paints_box};
  if (const auto known = run_paints_.find(key); known != run_paints_.end()) return known->second;

  const style::InlineFormattingStyle& style = chapter_.tree.styles().inline_styles[id];
  // This reference lasts only until another style is added to `family_stacks_`, as a growing flat
  // map moves its values.
  render::FamilyStack& stack = family_stacks_[id];
  if (!stack) {
    stack =
        std::make_shared<const std::string>(render::paint_family_stack(style.font.families, context_.family_policy));
  }
  VESK_TRY(paint, render::run_paint(style, stack, piece));
  run_paints_.emplace(key, paint);
  return paint;
}

}  // namespace vesk::paint
