// Every image is one atomic item of the flow it stands in, whatever its display or float.
#include <string_view>
#include <utility>

#include "base/result.h"
#include "layout/bridge/baseline_shift.h"
#include "layout/bridge/inline_walker.h"
#include "layout/fragment/flow_rules.h"
#include "style/contract/debug_form.h"

namespace vesk::layout {
namespace {

using publication::EpubResult;
using publication::ImageNode;

constexpr std::string_view kLabel = "image";

// An image without alternative text is taken for decoration, and its placeholder all but vanishes.
Size placeholder_size(const ImageNode& image) { return image.alt.empty() ? Size{1, 1} : Size{16, 16}; }

std::optional<Size> viewport(const ImageNode& image) {
  if (!image.intrinsic_size) return std::nullopt;
  return Size{image.intrinsic_size->width, image.intrinsic_size->height};
}

// An SVG picture's own sides, where it gives them, and its ratio. An svg wrapper's size still sizes its box.
void take_natural_size(ImageItem& item, const publication::NaturalSize& natural) {
  if (natural.width) item.intrinsic_width = *natural.width;
  if (natural.height) item.intrinsic_height = *natural.height;
  // The side that the ratio gives, unrounded, so that the picture is fitted to its box by that ratio.
  if (natural.ratio && !natural.height) item.intrinsic_height = item.intrinsic_width / *natural.ratio;
  if (natural.ratio && natural.height && !natural.width) item.intrinsic_width = item.intrinsic_height * *natural.ratio;
  if (item.viewport) return;
  item.has_natural_width = natural.width.has_value();
  item.has_natural_height = natural.height.has_value();
  item.has_ratio = natural.ratio.has_value();
  if (natural.ratio) item.viewport = Size{*natural.ratio, 1};
}

}  // namespace

EpubResult<void> InlineWalker::collect_image(const ImageNode& image, const Context& context) {
  // A replaced element has no content to lay out in its place (CSS Display 3 §2.7).
  if (styles_.is_hidden(image.source_node, kLabel) || styles_.is_contents(image.source_node)) return {};
  const std::optional<publication::ImageDimensions> known = image_dimensions(image);
  const Size size =
      known ? Size{static_cast<double>(known->width), static_cast<double>(known->height)} : placeholder_size(image);
  const std::optional<publication::NaturalSize> natural = known ? known->natural : std::nullopt;
  const style::StyleId own = styles_.inline_style_id(image.source_node, kLabel);
  VESK_TRY(layout_style, image_box(image));
  styles_.check_inline_capabilities(own, InlineRole::Box, kLabel);
  if (image.attributes && image.attributes->id) {
    draft_.records.source_element_ids[image.source_node.index] = *image.attributes->id;
  }

  const double shift = context.baseline_shift + script_shift(styles_[own], styles_[context.style]);
  ImageItem item{.src = image.src,
                 .source = image.source_node.index,
                 .intrinsic_width = size.width,
                 .intrinsic_height = size.height,
                 .style = own,
                 .layout_style = layout_style,
                 .baseline_shift_px = shift,
                 .viewport = viewport(image),
                 .fit_contain = image.preserve_aspect_ratio,
                 .align_top = styles_[own].fragment.baseline_shift.kind == style::BaselineShift::Kind::Top,
                 .object_fit = supported_object_fit(styles_[layout_style], image)};
  if (natural) take_natural_size(item, *natural);
  context.collector.push_atomic(std::move(item), image.source_path, image.alt);

  if (!known) {
    context.collector.push_text({.text = image.alt,
                                 .style = own,
                                 .baseline_shift = shift,
                                 .source_path = &image.source_path,
                                 .ranges_in_node = std::span<const SourceTextRange>()});
  }
  return {};
}

std::optional<publication::ImageDimensions> InlineWalker::image_dimensions(const ImageNode& image) {
  const auto known = image_dimensions_.find(image.src);
  if (known == image_dimensions_.end()) {
    draft_.degradations.add("image dimensions unavailable, placeholder rendered: {}", image.src);
    return std::nullopt;
  }
  return known->second;
}

EpubResult<style::LayoutStyleId> InlineWalker::image_box(const ImageNode& image) {
  VESK_TRY(box, styles_.decorate(image.source_node, styles_.layout_style_id(image.source_node, kLabel), kLabel));
  if (box.paint) draft_.records.source_paints[image.source_node.index] = box.paint;

  const style::LayoutStyle& record = styles_[box.layout_style];
  if (is_floated(record)) {
    draft_.degradations.add("floated image laid out in-flow (line-box wrapping is unimplemented)");
  }
  if (const CapabilityViolation violation = shared_box_capability_violation(record)) {
    draft_.degradations.add("image constraint ignored: {}", *violation);
  }
  return box.layout_style;
}

// A picture keeps its proportions inside its box, unless the style gives that box both a width and a height in
// lengths: then it fills the box, as a stretched rule or spacer asks. A percentage is no such choice, since what it
// comes to depends on the page.
style::ObjectFit InlineWalker::supported_object_fit(const style::LayoutStyle& box, const ImageNode& image) {
  const style::ObjectFit fit = box.object_fit;
  if (fit == style::ObjectFit::Contain && box.width.as_length() && box.height.as_length()) {
    return style::ObjectFit::Fill;
  }
  if (fit == style::ObjectFit::Fill || fit == style::ObjectFit::Contain) return fit;
  draft_.degradations.add("object-fit {} approximated as contain: {}", debug_form(fit), image.src);
  return style::ObjectFit::Contain;
}

}  // namespace vesk::layout
