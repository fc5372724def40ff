#include "runtime/fonts/fragment_engine.h"

#include <algorithm>

#include "base/ascii.h"

namespace vesk::runtime {
namespace {

render::PaintFamilyPolicy fragment_paint_family_policy(const RuntimePinnedFontPolicy& pinned,
                                                       const layout::TesselInlineContext& context) {
  render::PaintFamilyPolicy policy;
  for (const RuntimePinnedFontFace& face : pinned.faces()) policy.pinned_families.push_back(face.alias_family());
  for (const std::string& name : context.named_family_names()) policy.declared_families.insert(to_ascii_lower(name));
  return policy;
}

}  // namespace

RuntimeFragmentEngine::RuntimeFragmentEngine(layout::TesselInlineContext inline_context)
    : inline_context_(std::move(inline_context)), block_context_(inline_context_) {}

std::unique_ptr<RuntimeFragmentEngine> RuntimeFragmentEngine::make(
    const RuntimePinnedFontPolicy& pinned, publication::LoadedEpubDocument& document,
    std::span<const style::ResolvedFontFaceSource> sources) {
  if (pinned.faces().empty()) return nullptr;
  if (std::ranges::any_of(sources, is_reserved_family, &style::ResolvedFontFaceSource::family)) return nullptr;

  std::vector<SharedBytes> files;
  for (const RuntimePinnedFontFace& face : pinned.faces()) files.push_back(face.bytes);
  auto context = layout::TesselInlineContext::make(files);
  if (!context) return nullptr;

  document.ensure_all_fonts_loaded();
  std::vector<RuntimeRequiredFontFace> required;
  for (const style::ResolvedFontFaceSource& source : sources) {
    // A file that is no font leaves the rule to its next source, and a rule without any its text to the next family
    // of the stack.
    const text::DeclaredAttributes declared = declared_attributes(source);
    for (const std::size_t font : source.font_indices) {
      const SharedBytes& file = document.fonts()[font].bytes;
      if (!file) continue;
      const auto attributes = context->register_named_font(source.family, file, declared);
      if (!attributes) continue;
      required.push_back(required_font_face(document, source, font, *attributes));
      break;
    }
  }

  auto engine = std::make_unique<RuntimeFragmentEngine>(std::move(*context));
  engine->paint_family_policy_ = fragment_paint_family_policy(pinned, engine->inline_context_);
  engine->required_faces_ = std::move(required);
  return engine;
}

}  // namespace vesk::runtime
