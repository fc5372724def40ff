#include "runtime/fonts/fragment_engine.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "base/ascii.h"
#include "base/case_mapping.h"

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
  std::vector<std::pair<std::string, text::FontAttributes>> matched_by;  // of each required face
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
      matched_by.emplace_back(to_lowercase(source.family), *attributes);
      break;
    }
  }
  // A face that a later one of the same family and attributes hides is never drawn, so it is not listed.
  std::vector<RuntimeRequiredFontFace> drawn;
  for (std::size_t face = 0; face < required.size(); ++face) {
    if (std::find(matched_by.begin() + static_cast<std::ptrdiff_t>(face) + 1, matched_by.end(), matched_by[face]) ==
        matched_by.end()) {
      drawn.push_back(std::move(required[face]));
    }
  }

  auto engine = std::make_unique<RuntimeFragmentEngine>(std::move(*context));
  engine->paint_family_policy_ = fragment_paint_family_policy(pinned, engine->inline_context_);
  engine->required_faces_ = std::move(drawn);
  return engine;
}

}  // namespace vesk::runtime
