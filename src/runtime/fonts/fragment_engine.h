// A document's fonts, and the two formatting contexts that lay text out with them. It depends on no layout, so one
// serves every revision.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "layout/block/block_formatting_context.h"
#include "layout/inline/inline_context.h"
#include "render/family_stack.h"
#include "runtime/fonts/pinned_font_policy.h"
#include "runtime/fonts/required_font_face.h"

namespace vesk::runtime {

class RuntimeFragmentEngine {
 public:
  // Null without pinned faces, and when the publication declares a family that could pass for one of them.
  static std::unique_ptr<RuntimeFragmentEngine> make(const RuntimePinnedFontPolicy& pinned,
                                                     publication::LoadedEpubDocument& document,
                                                     std::span<const style::ResolvedFontFaceSource> sources);

  explicit RuntimeFragmentEngine(layout::TesselInlineContext inline_context);
  RuntimeFragmentEngine(RuntimeFragmentEngine&&) = delete;

  layout::TesselInlineContext& inline_context() { return inline_context_; }
  layout::BlockFormattingContext& block_context() { return block_context_; }

  const render::PaintFamilyPolicy& paint_family_policy() const { return paint_family_policy_; }
  std::span<const RuntimeRequiredFontFace> required_faces() const { return required_faces_; }

 private:
  layout::TesselInlineContext inline_context_;
  layout::BlockFormattingContext block_context_;  // Refers to the inline context.
  render::PaintFamilyPolicy paint_family_policy_;
  std::vector<RuntimeRequiredFontFace> required_faces_;
};

}  // namespace vesk::runtime
