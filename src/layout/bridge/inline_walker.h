// Turns inline content into the flat list of items that a flow is. Elements leave no items of their own: they live on
// in the style, the baseline shift and the link of the items inside them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <absl/container/flat_hash_set.h>

#include "layout/bridge/build_tree.h"
#include "layout/bridge/builder_styles.h"
#include "layout/bridge/dissolved_inlines.h"
#include "layout/bridge/inline_collector.h"
#include "layout/bridge/ruby_base.h"
#include "layout/bridge/tree_draft.h"

namespace vesk::layout {

// The href among these attributes, sharing their storage.
SharedLink link_of(const publication::SharedAttributes& attributes);

// Inline nodes of one list, with the style of the text that stands directly among them. When they were left behind by
// inline elements that held blocks, those elements still wrap them, the outermost first.
struct InlineSegment {
  std::span<const publication::DocumentNode> nodes;
  style::StyleId text_style;
  std::vector<DissolvedWrapper> wrappers{};
};

class InlineWalker {
 public:
  InlineWalker(TreeDraft& draft, BuilderStyles& styles, const ImageDimensionMap& image_dimensions)
      : draft_(draft), styles_(styles), image_dimensions_(image_dimensions) {}

  // The content of a flow whose text has that style and lies inside that link.
  publication::EpubResult<InlineCollector> collect(std::span<const publication::DocumentNode> nodes,
                                                   style::StyleId text_style, SharedLink link);
  publication::EpubResult<InlineCollector> collect(std::span<const InlineSegment> segments, SharedLink link);

 private:
  using Status = publication::EpubResult<void>;

  // What content takes from the elements around it, and where its items go.
  struct Context {
    InlineCollector& collector;
    style::StyleId style;
    double baseline_shift = 0;
  };

  Status collect_nodes(std::span<const publication::DocumentNode> nodes, const Context& context);
  void collect_text(const publication::TextNode& node, const Context& context);
  Status collect_segment(const InlineSegment& segment, const Context& outer);
  Status collect_element(const publication::ElementNode& element, const Context& outer);
  Status collect_contents(const publication::ElementNode& element, const Context& outer);
  // The context of content inside the element, whose own content this is not. Nothing when it is hidden.
  publication::EpubResult<std::optional<style::StyleId>> enter_dissolved(const DissolvedWrapper& wrapper,
                                                                         const Context& outer, double& shift);
  Status collect_element_content(const publication::ElementNode& element, const Context& context);
  // False when the element has no content to make a box of.
  publication::EpubResult<bool> collect_inline_block(const publication::ElementNode& element,
                                                     style::LayoutStyleId layout_style, const Context& context);

  Status collect_image(const publication::ImageNode& image, const Context& context);
  std::optional<publication::ImageDimensions> image_dimensions(const publication::ImageNode& image);
  publication::EpubResult<style::LayoutStyleId> image_box(const publication::ImageNode& image);
  style::ObjectFit supported_object_fit(const style::LayoutStyle& box, const publication::ImageNode& image);

  struct RubySegment;
  Status collect_ruby(const publication::ElementNode& ruby, const Context& outer);
  Status collect_ruby_segment(RubySegment segment, const Context& context);
  // The reading of an `rt`, or of text directly in an `rtc`. Nothing when it is empty.
  std::optional<RubyAnnotation> annotation(const publication::DocumentNode& node, style::StyleId base_style);

  TreeDraft& draft_;
  BuilderStyles& styles_;
  const ImageDimensionMap& image_dimensions_;
  // An inline-block without content is walked a second time as a plain element. Without this memory, each level of
  // such nesting would double the work.
  absl::flat_hash_set<std::uint32_t> empty_inline_blocks_;
  // Inside a ruby base, a `ruby` is read as a plain element: one base does not hold another.
  bool in_ruby_base_ = false;
};

}  // namespace vesk::layout
