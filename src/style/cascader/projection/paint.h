// The paint part of an inline style. It accepts what the renderer draws: one background image, rotations, shadows.
#pragma once

#include "css/cascade/computed_style.h"
#include "style/cascader/projection/checker.h"
#include "style/cascader/projection/payload_cache.h"
#include "style/contract/inline_style.h"

namespace vesk::style::projection {

class PaintProjector {
 public:
  InlinePaintStyle project(const css::ComputedStyle& style, Checker& check);

 private:
  std::optional<BackgroundImage> background_image(const css::ComputedStyle& style, Checker& check);
  TransformList transform(const css::ComputedStyle& style, Checker& check);

  PayloadCache<ResolvedUrl> urls_;
  PayloadCache<TransformList> transforms_;
  PayloadCache<SharedList<TextShadow>> text_shadows_;
  PayloadCache<SharedList<BoxShadow>> box_shadows_;
};

}  // namespace vesk::style::projection
