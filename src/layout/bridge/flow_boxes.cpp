#include "layout/bridge/flow_boxes.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "layout/bridge/baseline_shift.h"
#include "render/run_paint.h"

namespace vesk::layout {
namespace {

constexpr std::uint32_t kNone = InlineBox::kNone;

// An element that holds the item at hand, with its box when it has one, else that of the nearest around it.
struct OpenElement {
  style::StyleId style;
  std::uint32_t box;
};

// Whether a style paints a box, asked once for each style of the chapter.
class PaintsBox {
 public:
  explicit PaintsBox(const style::InlineStyleTable& styles) : styles_(styles) {}

  bool operator()(style::StyleId id) const {
    const auto [known, added] = known_.try_emplace(id, false);
    if (added) known->second = styles_.contains(id) && render::paints_inline_box(styles_[id]);
    return known->second;
  }

 private:
  const style::InlineStyleTable& styles_;
  mutable absl::flat_hash_map<style::StyleId, bool> known_;
};

}  // namespace

FlowBoxes::FlowBoxes(std::span<const InlineItem> items, const style::InlineStyleTable& styles,
                     absl::FunctionRef<bool(style::StyleId)> paints) {
  std::vector<bool> has_own_text;
  // A box's baseline is that of the texts directly in it. Until one comes, it is found from the first text inside,
  // less what that text's element raises it by.
  const auto add = [&](style::StyleId style, std::uint32_t item, std::uint32_t parent) {
    const auto& text = std::get<TextItem>(items[item]);
    const bool is_own = text.style == style;
    const double raised = is_own || !styles.contains(text.style) || !styles.contains(style)
                              ? 0
                              : resolved_baseline_shift(styles[text.style], styles[style]);
    const bool is_right_to_left = styles.contains(style) && styles[style].direction == style::Direction::Rtl;
    boxes_.push_back({style, item, item, parent, text.baseline_shift_px - raised, is_right_to_left});
    has_own_text.push_back(is_own);
    return static_cast<std::uint32_t>(boxes_.size() - 1);
  };
  const auto may_box = [&](const InlineItem& item) {
    const auto* text = std::get_if<TextItem>(&item);
    return text && (!text->opened_boxes.empty() || paints(text->style));
  };
  if (std::ranges::none_of(items, may_box)) return;
  std::vector<OpenElement> open;
  std::vector<std::uint32_t> box_of_item(items.size(), kNone);
  for (std::uint32_t index = 0; index < items.size(); ++index) {
    const auto* text = std::get_if<TextItem>(&items[index]);
    if (!text) continue;
    for (const style::StyleId opened : text->opened_boxes) {
      const std::uint32_t around = open.empty() ? kNone : open.back().box;
      open.push_back({opened, paints(opened) ? add(opened, index, around) : around});
    }
    const std::uint32_t around = open.empty() ? kNone : open.back().box;
    // The text's own element is the innermost that is open, when that has the text's style.
    const bool is_unknown = open.empty() || open.back().style != text->style;
    box_of_item[index] = is_unknown && paints(text->style) ? add(text->style, index, around) : around;
    if (const std::uint32_t own = box_of_item[index];
        own != kNone && !has_own_text[own] && boxes_[own].style == text->style) {
      boxes_[own].baseline_shift = text->baseline_shift_px;
      has_own_text[own] = true;
    }
    for (std::uint32_t box = around; box != kNone; box = boxes_[box].parent) boxes_[box].last_item = index;
    open.resize(open.size() - std::min(open.size(), text->closed_boxes.size()));
  }
  if (!boxes_.empty()) box_of_item_ = std::move(box_of_item);
}

std::uint32_t FlowBoxes::innermost(std::uint32_t item) const {
  return item < box_of_item_.size() ? box_of_item_[item] : kNone;
}

absl::flat_hash_map<FormattingNodeId, FlowBoxes> index_flow_boxes(const FormattingTree& tree) {
  absl::flat_hash_map<FormattingNodeId, FlowBoxes> indexed;
  PaintsBox paints(tree.styles().inline_styles);
  const std::span<const FormattingNode> nodes = tree.nodes();
  for (std::uint32_t id = 0; id < nodes.size(); ++id) {
    const auto* flow = nodes[id].as<InlineFlow>();
    if (!flow) continue;
    FlowBoxes boxes(flow->items, tree.styles().inline_styles, paints);
    if (!boxes.empty()) indexed.emplace(FormattingNodeId{id}, std::move(boxes));
  }
  return indexed;
}

}  // namespace vesk::layout
