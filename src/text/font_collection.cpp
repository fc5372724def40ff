/*
 * Groups faces into families and picks those that best fit a wanted style. `register_fonts` files
 * each face under the name given by the caller or, failing that, the font's own; `matches` then
 * ranks a family's visible faces by width, slant and weight, in that order. A `FamilyId` is an
 * index into `families_`, which only grows here, so ids stay valid. Adding a face or replacing a
 * generic or fallback list raises `revision_`.
 */
#include "text/font_collection.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "base/case_mapping.h"
#include "base/invariant.h"

namespace vesk::text {
namespace {

constexpr float kLightestBold = 600;
constexpr float kDefaultSkew = 14;

// The smaller, the better a face's value serves: first the side of the wanted value that it lies on, then how far off.
using Distance = std::pair<int, float>;

// For a wanted 0.75, a face of 0.5 scores {0, 0.25} and one of 0.875 scores {1, 0.125}: the
// narrower one wins although it is further off.
Distance width_distance(float width, float wanted) {
  const bool on_preferred_side = wanted <= 1 ? width <= wanted : width >= wanted;
  return {on_preferred_side ? 0 : 1, std::abs(width - wanted)};
}

// When an upright face is wanted, oblique ranks before italic; when a slanted one is wanted,
// upright comes last.
int slant_distance(Slant slant, Slant wanted) {
  if (slant == wanted) return 0;
  const Slant second_best = wanted == Slant::Oblique ? Slant::Italic : Slant::Oblique;
  return slant == second_best ? 1 : 2;
}

// From 400 to 500, weights from the wanted one up to 500 come first, then lighter ones, then those
// above 500. For 450, a face of 500 scores {0, 50}, one of 400 {1, 50} and one of 700 {2, 250}.
Distance weight_distance(float weight, float wanted) {
  const float difference = std::abs(weight - wanted);
  if (wanted < 400) return {weight <= wanted ? 0 : 1, difference};
  if (wanted > 500) return {weight >= wanted ? 0 : 1, difference};
  return {weight < wanted ? 1 : weight <= 500 ? 0 : 2, difference};
}

}  // namespace

// `declared` counts only together with a family name; without one, faces keep their own attributes
// and hide nothing. Each family that gained a face is returned once.
std::vector<FamilyId> FontCollection::register_fonts(const SharedBytes& file,
                                                     std::optional<std::string_view> family_name,
                                                     const DeclaredAttributes& declared) {
  std::vector<FamilyId> grown;
  std::vector<FontAttributes> added;
  for (std::unique_ptr<Face>& face : Face::open_all(file)) {
    const FamilyId id = family_name ? family_for(*family_name, true) : family_for(face->family_name(), false);
    // Taken after `family_for`, which may grow `families_` and move its elements.
    std::vector<Member>& faces = families_[std::to_underlying(id)].faces;
    if (family_name) {
      // Must precede the comparisons below, which go by the declared attributes and ranges.
      face->declare(declared);
      // Only faces of earlier files are hidden: those of one collection file stay side by side.
      if (std::ranges::find(added, face->attributes()) == added.end()) {
        for (Member& earlier : faces) {
          // Hidden faces are kept, so pointers handed out by `matches` stay good. A face with
          // other ranges stays visible, as both parts of the family are needed.
          earlier.hidden |=
              earlier.face->attributes() == face->attributes() && earlier.face->ranges() == face->ranges();
        }
      }
    }
    added.push_back(face->attributes());
    faces.push_back({.face = std::move(face)});
    if (std::ranges::find(grown, id) == grown.end()) grown.push_back(id);
    ++revision_;
  }
  return grown;
}

FamilyId FontCollection::family_for(std::string_view name, bool named) {
  const auto fresh = static_cast<FamilyId>(families_.size());
  auto& by_name = named ? by_folded_name_ : by_folded_file_name_;
  // An empty name always opens a new family and enters neither map, so unnamed fonts are not
  // lumped together.
  const FamilyId id = name.empty() ? fresh : by_name.try_emplace(to_lowercase(name), fresh).first->second;
  if (id == fresh) families_.push_back({.name = std::string(name)});
  return id;
}

std::optional<FamilyId> FontCollection::family_by_name(std::string_view name) const {
  const std::string folded = to_lowercase(name);
  // Names given by callers take precedence over those read from files.
  for (const auto* by_name : {&by_folded_name_, &by_folded_file_name_}) {
    if (const auto found = by_name->find(folded); found != by_name->end()) return found->second;
  }
  return std::nullopt;
}

const std::string& FontCollection::family_name(FamilyId family) const {
  return checked_at(families_, std::to_underlying(family)).name;
}

FaceGroup FontCollection::matches(FamilyId family, const FontAttributes& wanted) const {
  const auto distance = [&](const Face& face) {
    const FontAttributes& own = face.attributes();
    return std::tuple(width_distance(own.width, wanted.width), slant_distance(own.style.slant, wanted.style.slant),
                      weight_distance(own.weight, wanted.weight));
  };
  const std::vector<Member>& faces = checked_at(families_, std::to_underlying(family)).faces;
  // Ends up non-null: a family is created only to receive a face, and a face is hidden only just
  // before another joins it. Equal distances, such as obliques that differ in angle alone, go to
  // the face added first.
  const Face* nearest = nullptr;
  for (const Member& member : faces) {
    if (!member.hidden && (nearest == nullptr || distance(*member.face) < distance(*nearest)))
      nearest = member.face.get();
  }
  // The faces added later come first; of those that serve the same characters, as one collection's do, the first.
  FaceGroup group;
  // If one file adds A and B with equal ranges and a later one adds C with others, the walk meets
  // C, B, A; A then replaces B in place, giving C, A.
  for (auto member = faces.rbegin(); member != faces.rend(); ++member) {
    const Face& face = *member->face;
    if (member->hidden || face.attributes() != nearest->attributes()) continue;
    const auto same = std::ranges::find(group, face.ranges(), &Face::ranges);
    if (same != group.end()) {
      *same = &face;
    } else {
      group.push_back(&face);
    }
  }
  return group;
}

const Face& FontCollection::newest_face(FamilyId family) const {
  return *checked_at(families_, std::to_underlying(family)).faces.back().face;
}

void FontCollection::set_generic_family(GenericFamily generic, std::span<const FamilyId> families) {
  generics_[std::to_underlying(generic)].assign(families.begin(), families.end());
  ++revision_;
}

std::span<const FamilyId> FontCollection::generic_family(GenericFamily generic) const {
  return generics_[std::to_underlying(generic)];
}

void FontCollection::set_fallback_families(std::span<const FamilyId> families) {
  fallbacks_.assign(families.begin(), families.end());
  ++revision_;
}

// Only adds what the face lacks: a wanted 700 emboldens a face of 400 but not one of 600, and a
// face that is already italic or oblique is not skewed further.
Synthesis synthesis_for(const Face& face, const FontAttributes& wanted) {
  const FontAttributes& own = face.attributes();
  const bool slants = wanted.style.slant != Slant::Normal && own.style.slant == Slant::Normal;
  return {.embolden = wanted.weight >= kLightestBold && own.weight < kLightestBold,
          .skew = slants ? wanted.style.angle.value_or(kDefaultSkew) : 0};
}

}  // namespace vesk::text
