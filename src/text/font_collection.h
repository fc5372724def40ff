// The fonts that text can be set in: faces registered from memory, grouped into families. No font of the system is
// ever read. Faces keep their address for as long as the collection lives, also when it is moved.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <absl/container/flat_hash_map.h>
#include <absl/container/inlined_vector.h>

#include "base/bytes.h"
#include "text/face.h"
#include "text/font_attributes.h"

namespace vesk::text {

enum class FamilyId : std::uint32_t {};

// Never empty.
using FaceGroup = absl::InlinedVector<const Face*, 2>;

enum class GenericFamily : std::uint8_t { Serif, SansSerif, Monospace, Cursive, Fantasy, SystemUi, Emoji };
inline constexpr std::array kGenericFamilies = {
    GenericFamily::Serif,   GenericFamily::SansSerif, GenericFamily::Monospace, GenericFamily::Cursive,
    GenericFamily::Fantasy, GenericFamily::SystemUi,  GenericFamily::Emoji};

class FontCollection {
 public:
  // Adds the usable faces of a font file, each to the family that it names, or all to `family_name` with the attributes
  // that are declared of them. Gives the families that gained a face, each once; when there is none the collection is
  // unchanged. A face added under a family name hides those that were added under that name before it with the same
  // attributes and characters, as the later of two @font-face rules that declare the same face wins.
  std::vector<FamilyId> register_fonts(const SharedBytes& file, std::optional<std::string_view> family_name = {},
                                       const DeclaredAttributes& declared = {});

  // Names are compared without regard to case (CSS Fonts 4 §5.1). A family that faces were added to under its name,
  // as a book's rules add them, hides the family of the files that name themselves so (CSS Fonts 4 §4.1): text set in
  // it takes only its own faces, while the files' family keeps serving where it was put, as a generic or a fallback.
  std::optional<FamilyId> family_by_name(std::string_view name) const;
  // As first registered; empty for the family of a face that has no name.
  const std::string& family_name(FamilyId family) const;

  // The family's nearest faces by width, then style, then weight (CSS Fonts 4 §5.2): one, or several alike that serve
  // different characters, which make a composite face and are tried the one added last first (§4.5). Of faces
  // alike that serve the same characters, the first.
  FaceGroup matches(FamilyId family, const FontAttributes& wanted) const;
  const Face& match(FamilyId family, const FontAttributes& wanted) const { return *matches(family, wanted).front(); }
  FaceGroup default_faces(FamilyId family) const { return matches(family, {}); }
  const Face& default_face(FamilyId family) const { return match(family, {}); }
  // The face that was added to the family last.
  const Face& newest_face(FamilyId family) const;

  void set_generic_family(GenericFamily generic, std::span<const FamilyId> families);
  std::span<const FamilyId> generic_family(GenericFamily generic) const;

  // The families tried after a style's own, whatever the script and language of the text.
  void set_fallback_families(std::span<const FamilyId> families);
  std::span<const FamilyId> fallback_families() const { return fallbacks_; }

  // Grows with every change, so that what was remembered about the collection can be known to be stale.
  std::uint64_t revision() const { return revision_; }

 private:
  struct Member {
    std::unique_ptr<Face> face;
    bool hidden = false;  // by a later face of the same attributes
  };
  struct Family {
    std::string name;
    std::vector<Member> faces;  // never all hidden
  };

  FamilyId family_for(std::string_view name, bool named);

  std::vector<Family> families_;
  absl::flat_hash_map<std::string, FamilyId> by_folded_name_;       // of the families that faces were added to by name
  absl::flat_hash_map<std::string, FamilyId> by_folded_file_name_;  // of those that files name themselves
  std::array<std::vector<FamilyId>, kGenericFamilies.size()> generics_;
  std::vector<FamilyId> fallbacks_;
  std::uint64_t revision_ = 0;
};

// What `face` lacks of the weight and style that are wanted.
Synthesis synthesis_for(const Face& face, const FontAttributes& wanted);

}  // namespace vesk::text
