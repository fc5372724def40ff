#include "paint/inline_boxes.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <numeric>
#include <variant>

#include <absl/container/flat_hash_map.h>

#include "render/display_command.h"
#include "render/run_paint.h"

namespace vesk::paint {
namespace {

using layout::InlineFragment;
using layout::TextFragment;

constexpr std::uint32_t kNone = InlineBox::kNone;

double left_of(const InlineFragment& child) {
  return std::visit([](const auto& fragment) { return fragment.x; }, child);
}

// Assigns the parts of the texts of one line, box by box.
class LineSharing {
 public:
  LineSharing(const FlowBoxes& boxes, std::span<const layout::InlineItem> items, const layout::FlowText& text,
              std::span<const InlineFragment> children, std::span<const TextSpan> spans)
      : boxes_(boxes), items_(items), text_(text), children_(children), spans_(spans) {
    line_.parts.resize(children.size());
    // Bidi may put the children of a line out of the order of the page.
    order_.resize(children.size());
    std::iota(order_.begin(), order_.end(), 0);
    std::ranges::stable_sort(order_, {}, [&](std::size_t i) { return left_of(children[i]); });
    place_.resize(children.size());
    for (std::size_t place = 0; place < order_.size(); ++place) place_[order_[place]] = place;
  }

  // Each box that the line's texts stand in, in the order of their first texts, gets the texts it holds, in the order
  // of the page: one walk up from each text, however many boxes the line holds.
  LineBoxes share() && {
    std::vector<std::uint32_t> shown;
    absl::flat_hash_map<std::uint32_t, std::vector<std::size_t>> held;
    for (std::size_t i = 0; i < children_.size(); ++i) {
      for (std::uint32_t box = innermost(i); box != kNone; box = boxes_[box].parent) {
        if (held.try_emplace(box).second) shown.push_back(box);
      }
    }
    for (const std::size_t i : order_) {
      for (std::uint32_t box = innermost(i); box != kNone; box = boxes_[box].parent) held[box].push_back(i);
    }
    for (const std::uint32_t box : shown) share_box(box, held[box]);
    return std::move(line_);
  }

 private:
  std::uint32_t innermost(std::size_t child) const {
    const auto* run = std::get_if<TextFragment>(&children_[child]);
    return run ? boxes_.innermost(run->item) : kNone;
  }

  // The runs of texts in the box that nothing else stands between. One box goes around all of each, under the boxes
  // of the elements inside it, unless the first of them in paint order already paints the box of one of those. Then
  // its box goes only around the texts that are directly in it.
  void share_box(std::uint32_t box, std::span<const std::size_t> texts) {
    for (const std::vector<std::size_t>& run : runs(texts)) {
      if (innermost(std::ranges::min(run)) == box) {
        paint(box, run);
        continue;
      }
      std::vector<std::size_t> own;
      std::ranges::copy_if(run, std::back_inserter(own), [&](std::size_t i) { return innermost(i) == box; });
      for (const std::vector<std::size_t>& part : runs(own)) paint(box, part);
    }
  }

  // `texts` in the order of the page, cut wherever something else stands between two of them.
  std::vector<std::vector<std::size_t>> runs(std::span<const std::size_t> texts) const {
    std::vector<std::vector<std::size_t>> found;
    for (std::size_t k = 0; k < texts.size(); ++k) {
      if (k == 0 || place_[texts[k]] != place_[texts[k - 1]] + 1) found.emplace_back();
      found.back().push_back(texts[k]);
    }
    return found;
  }

  void paint(std::uint32_t box_index, std::span<const std::size_t> members) {
    const InlineBox& box = boxes_[box_index];
    SharedBox shared{.style = box.style,
                     .left = std::numeric_limits<double>::infinity(),
                     .right = -std::numeric_limits<double>::infinity(),
                     .spans_others = members.size() > 1,
                     .baseline_shift = box.baseline_shift};
    bool begins = false;
    bool ends = false;
    for (const std::size_t i : members) {
      const auto& run = std::get<TextFragment>(children_[i]);
      begins = begins || (run.item == box.first_item && run.start == text_.item_start(run.item));
      ends = ends || (run.item == box.last_item && run.end == text_.item_end(run.item));
      const double left = render::round_coordinate(spans_[i].left);
      shared.left = std::fmin(shared.left, left);
      shared.right = std::fmax(shared.right, left + render::round_coordinate(spans_[i].width));
    }
    shared.has_left = box.is_right_to_left ? ends : begins;
    shared.has_right = box.is_right_to_left ? begins : ends;
    const std::size_t painter = std::ranges::min(members);
    const auto& first = std::get<TextFragment>(children_[painter]);
    // A text alone in the box of its own item and style paints it as it would anyway.
    const bool is_own = !shared.spans_others && box.first_item == first.item && box.last_item == first.item &&
                        std::get<layout::TextItem>(items_[first.item]).style == box.style;
    if (is_own) return;
    line_.shared.push_back(shared);
    for (const std::size_t i : members) {
      if (i == painter) {
        line_.parts[i].paints = static_cast<std::uint32_t>(line_.shared.size() - 1);
      } else if (innermost(i) == box_index) {
        line_.parts[i].shares = true;
      }
    }
  }

  const FlowBoxes& boxes_;
  std::span<const layout::InlineItem> items_;
  const layout::FlowText& text_;
  std::span<const InlineFragment> children_;
  std::span<const TextSpan> spans_;
  std::vector<std::size_t> order_;
  std::vector<std::size_t> place_;  // Of each child in `order_`.
  LineBoxes line_;
};

}  // namespace

LineBoxes share_line_boxes(const FlowBoxes& boxes, std::span<const layout::InlineItem> items,
                           const layout::FlowText& text, std::span<const InlineFragment> children,
                           std::span<const TextSpan> spans) {
  return LineSharing(boxes, items, text, children, spans).share();
}

}  // namespace vesk::paint
