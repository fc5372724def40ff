// The paint part of an inline style. It holds what the renderer draws: one background image, rotations, shadows.
#pragma once

#include "css/cascade/computed_style.h"
#include "style/cascader/projection/checker.h"
#include "style/cascader/projection/payload_cache.h"
#include "style/contract/inline_style.h"

namespace vesk::style::projection {

// A background layer that can be drawn, and which of the layers it is.
struct DrawnLayer {
  std::size_t layer = 0;
  ResolvedUrl url;
};

class PaintProjector {
 public:
  InlinePaintStyle project(const css::ComputedStyle& style, Checker& check);

 private:
  std::optional<BackgroundImage> background_image(const css::ComputedStyle& style, Checker& check);
  TransformList transform(const css::ComputedStyle& style);

  PayloadCache<DrawnLayer> layers_;
  PayloadCache<TransformList> transforms_;
  PayloadCache<SharedList<TextShadow>> text_shadows_;
  PayloadCache<SharedList<BoxShadow>> box_shadows_;
};

}  // namespace vesk::style::projection
