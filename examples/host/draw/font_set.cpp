#include "host/draw/font_set.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <tuple>

namespace vesk::host {
namespace {

constexpr double kRegular = 400;
constexpr double kMedium = 500;

std::string key_of(std::string name) {
  name.erase(name.find_last_not_of(' ') + 1);
  name.erase(0, name.find_first_not_of(' '));
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

// CSS Fonts 4 §5.2: the lower the rank, the sooner weights on that side of the wanted one are tried.
int weight_rank(double weight, double wanted) {
  if (wanted < kRegular) return weight > wanted;
  if (wanted > kMedium) return weight < wanted;
  return weight < wanted ? 1 : weight <= kMedium ? 0 : 2;
}

// CSS Fonts 4 §5.2 and §4.5: the faces of the nearest weight and slant. Several of those that serve different
// characters make one composite face, and the one listed last is tried first.
template <typename Member>
std::vector<const Member*> nearest(std::span<const Member> family, double weight, Slant slant) {
  const Member& best = *std::ranges::min_element(family, {}, [&](const Member& member) {
    return std::tuple(member.slant != slant, weight_rank(member.weight, weight), std::abs(member.weight - weight));
  });
  std::vector<const Member*> composite;
  for (auto member = family.rbegin(); member != family.rend(); ++member) {
    if (member->weight != best.weight || member->slant != best.slant) continue;
    // Of faces that serve the same characters, the first.
    const auto same =
        std::ranges::find_if(composite, [&](const Member* other) { return other->ranges == member->ranges; });
    if (same != composite.end()) {
      *same = &*member;
    } else {
      composite.push_back(&*member);
    }
  }
  return composite;
}

}  // namespace

std::vector<std::string> parse_family_stack(std::string_view stack) {
  std::vector<std::string> names(1);
  bool quoted = false;
  for (std::size_t i = 0; i < stack.size(); ++i) {
    if (stack[i] == '"') {
      quoted = !quoted;
    } else if (stack[i] == ',' && !quoted) {
      names.emplace_back();
    } else {
      if (stack[i] == '\\' && quoted && i + 1 < stack.size()) ++i;
      names.back() += stack[i];
    }
  }
  std::ranges::transform(names, names.begin(), key_of);
  return names;
}

FontSet::FontSet(std::span<const PinnedFace> pinned) {
  for (const PinnedFace& file : pinned) faces_.emplace_back(file.bytes());
  for (std::size_t i = 0; i < pinned.size(); ++i) {
    const std::string name = faces_[i].family_name();
    Family& family = families_[pinned_names_.emplace_back(key_of(pinned[i].family()))];
    for (const Typeface& face : faces_) {
      if (&face == &faces_[i] || (!name.empty() && face.family_name() == name)) {
        family.push_back({&face, face.weight(), face.slant()});
      }
    }
  }
}

bool FontSet::Candidate::maps(char32_t character) const {
  if (!ranges->empty()) {
    const auto after = std::ranges::upper_bound(*ranges, std::uint32_t{character}, {}, &CodeRange::first);
    if (after == ranges->begin() || character > std::prev(after)->last) return false;
  }
  return face->maps(character);
}

void FontSet::add(const FontRef& font, ByteView file) {
  added_.emplace(font.family, font.href, font.ranges);
  if (Typeface face(file); face.has_glyphs()) {
    const Slant slant = font.style == "normal" ? Slant::Upright : Slant::Italic;
    families_[key_of(font.family)].push_back(
        {&faces_.emplace_back(std::move(face)), static_cast<double>(font.weight), slant, font.ranges});
  }
}

std::vector<FontSet::Candidate> FontSet::candidates(const Text& run) const {
  std::vector<std::string> names = parse_family_stack(run.family_stack);
  names.insert(names.end(), pinned_names_.begin(), pinned_names_.end());
  std::vector<Candidate> faces;
  for (const std::string& name : names) {
    const auto family = families_.find(name);
    if (family == families_.end()) continue;
    const std::span<const Member> members(family->second);
    // A family's regular face often has characters that its other faces lack.
    for (const auto& composite :
         {nearest(members, run.font_weight, run.slant), nearest(members, kRegular, Slant::Upright)}) {
      for (const Member* member : composite) {
        const auto same = [&](const Candidate& known) {
          return known.face == member->face && *known.ranges == member->ranges;
        };
        if (std::ranges::none_of(faces, same)) faces.push_back({member->face, &member->ranges});
      }
    }
  }
  return faces;
}

}  // namespace vesk::host
