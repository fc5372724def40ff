#include "runtime/fonts/fragment_engine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "base/ascii.h"
#include "base/case_mapping.h"
#include "text/face.h"

namespace vesk::runtime {
namespace {

render::PaintFamilyPolicy fragment_paint_family_policy(const RuntimePinnedFontPolicy& pinned,
                                                       const layout::TesselInlineContext& context) {
  render::PaintFamilyPolicy policy;
  for (const std::string& name : context.named_family_names()) {
    policy.named_families.try_emplace(render::folded_family_name(name), render::PaintFamilyName{.name = name});
  }
  // Text that names the family of a pinned file is set in it, so the stack names that face.
  for (const RuntimePinnedFontFace& face : pinned.faces()) {
    policy.pinned_families.push_back(face.alias_family());
    const std::vector<std::unique_ptr<text::Face>> faces = text::Face::open_all(face.bytes);
    if (faces.empty() || faces.front()->family_name().empty()) continue;
    policy.named_families.try_emplace(render::folded_family_name(faces.front()->family_name()),
                                      render::PaintFamilyName{.name = face.alias_family(), .pinned = true});
  }
  return policy;
}

// What a face is matched by: its family, in Unicode lower case, its attributes and the characters that it serves.
struct MatchedBy {
  std::string family;
  text::FontAttributes attributes;
  std::vector<CodePointRange> ranges;
  bool operator==(const MatchedBy&) const = default;
};

// Text is always matched at the normal width, so of the faces of a family only those of the width nearest to it are
// ever drawn: narrower ones first, as fonts are matched.
bool has_drawn_width(std::span<const MatchedBy> matched_by, std::size_t face) {
  const MatchedBy& own = matched_by[face];
  const auto distance = [](float width) { return std::pair(width > 1, std::abs(width - 1)); };
  return std::ranges::none_of(matched_by, [&](const MatchedBy& other) {
    return other.family == own.family && distance(other.attributes.width) < distance(own.attributes.width);
  });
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
  std::vector<MatchedBy> matched_by;  // of each required face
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
      matched_by.push_back({to_lowercase(source.family), *attributes, source.ranges});
      break;
    }
  }
  // A face that a later one of the same family, attributes and characters hides is never drawn, so it is not listed;
  // nor is one of a width that is never matched. A family is listed as its first rule spells it where a host could not
  // tell the two spellings alike.
  std::map<std::string, std::string, std::less<>> spellings;
  for (const style::ResolvedFontFaceSource& source : sources)
    spellings.try_emplace(to_lowercase(source.family), source.family);
  std::vector<RuntimeRequiredFontFace> drawn;
  for (std::size_t face = 0; face < required.size(); ++face) {
    if (std::find(matched_by.begin() + static_cast<std::ptrdiff_t>(face) + 1, matched_by.end(), matched_by[face]) !=
            matched_by.end() ||
        !has_drawn_width(matched_by, face)) {
      continue;
    }
    const std::string& spelling = spellings.at(matched_by[face].family);
    if (to_ascii_lower(spelling) != to_ascii_lower(required[face].family)) required[face].family = spelling;
    drawn.push_back(std::move(required[face]));
  }

  auto engine = std::make_unique<RuntimeFragmentEngine>(std::move(*context));
  engine->paint_family_policy_ = fragment_paint_family_policy(pinned, engine->inline_context_);
  engine->required_faces_ = std::move(drawn);
  return engine;
}

}  // namespace vesk::runtime
