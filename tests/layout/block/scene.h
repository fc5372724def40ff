// Trees written as nested calls, and an inline context whose results can be worked out in one's head.
//
// A box's `rules` are words: "#name" (a name that ends in "*" also shows where each of its lines begins), and
// properties such as "mt:10", "w:50%" or "float:left". The letters are m and p for margin and padding (alone for all
// sides, or with t, r, b or l), w and h for width and height; "rtl" makes the box right to left.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "layout/block/block_formatting_context.h"
#include "layout/fragment/formatting_tree.h"

namespace vesk::layout::scene {

struct Box {
  FormattingNodeContent content;
  std::string rules;
  std::vector<Box> children;
};

Box block(std::string rules, std::vector<Box> children = {});
Box leaf(std::string rules, double height, bool breakable = false);
Box words(std::string rules, std::size_t count);  // Each 10 px square, wrapping anywhere.
// The same, as the container's own text, which ends in `end`.
Box text(std::string rules, std::size_t count, std::string_view end = {});
Box lines(std::string rules, std::size_t count);                    // Of one word each.
Box images(std::string rules, const std::vector<double>& heights);  // Each 10 px wide, on a line of its own.
Box table(std::string rules, std::vector<Box> rows, style::Direction direction = style::Direction::Ltr);
Box row(std::string rules, std::vector<Box> cells);
Box cell(std::string rules, std::vector<Box> children, std::uint32_t span = 1, std::uint32_t row_span = 1);

style::LayoutStyle parse_rules(std::string_view rules);

class FakeInlineContext final : public FormattingContext {
 public:
  LayoutResult<LayoutOutcome> layout(const FormattingTree& tree, FormattingNodeId node,
                                     const LayoutConstraints& constraints, const BreakToken* token,
                                     const CancelFlag& cancel) override;
  LayoutResult<IntrinsicInlineSizes> intrinsic_inline_sizes(const FormattingTree& tree, FormattingNodeId node) override;

  std::size_t layouts = 0;
  std::size_t measurements = 0;
};

// Nodes are numbered in document order, from the root's 0.
class Scene {
 public:
  explicit Scene(const Box& root);

  const FormattingTree& tree() const { return tree_; }

  // On pages 100 px wide.
  LayoutResult<std::vector<BoxFragment>> paginate(BlockFormattingContext& context, double page_height) const;

  // The named boxes of each page, as "name x,y widthxheight" in page coordinates, with " | " between pages; or the
  // message of the error.
  std::string describe(double page_height) const;

 private:
  FormattingTree build(const Box& root);
  void describe(const BoxFragment& box, Point origin, std::vector<std::string>& found) const;

  std::vector<std::string> names_;
  FormattingTree tree_;
};

struct Case {
  std::string_view why;
  std::vector<Box> children;  // Of a plain root.
  std::string_view expected;
};

void expect_layouts(double page_height, const std::vector<Case>& cases);

inline constexpr double kTallPage = 10'000;

}  // namespace vesk::layout::scene
