/*
 * Keeps the pinned faces and the book's own under normalized family names, and turns the family
 * stack of a text record into an ordered list of faces to try. Names pass through the same
 * normalization when they are stored and when they are looked up, so case and outer spaces do not
 * matter. Members and candidates point into a deque that only grows at its end, which keeps those
 * pointers valid as faces are added.
 */
#include "host/draw/font_set.h"

#include <algorithm>

#include "host/draw/face_choice.h"

namespace vesk::host {
namespace {

constexpr double kRegular = 400;

// A name of spaces alone becomes empty: the search finds nothing, and npos + 1 is 0, so all of it
// is erased.
std::string key_of(std::string name) {
  name.erase(name.find_last_not_of(' ') + 1);
  name.erase(0, name.find_first_not_of(' '));
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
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
      // A backslash escapes only inside quotes, so an escaped quote does not end the name.
      if (stack[i] == '\\' && quoted && i + 1 < stack.size()) ++i;
      names.back() += stack[i];
    }
  }
  std::ranges::transform(names, names.begin(), key_of);
  return names;
}

FontSet::FontSet(std::span<const PinnedFace> pinned) {
  for (const PinnedFace& file : pinned) faces_.emplace_back(file.bytes());
  // Every face must be loaded by now, as each family is gathered from all of them.
  for (std::size_t i = 0; i < pinned.size(); ++i) {
    const std::string name = faces_[i].family_name();
    Family& family = families_[pinned_names_.emplace_back(key_of(pinned[i].family()))];
    for (const Typeface& face : faces_) {
      // A face without a name joins no other and stands for itself alone.
      if (&face == &faces_[i] || (!name.empty() && face.family_name() == name)) {
        family.push_back({&face, face.weight(), face.slant()});
      }
    }
  }
}

bool FontSet::Candidate::maps(char32_t character) const {
  return ranges_hold(*ranges, character) && face->maps(character);
}

void FontSet::add(const FontRef& font, ByteView file) {
  // Recorded even if the file has no glyphs, so has() answers true for it afterwards.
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
         {nearest_members(members, run.font_weight, run.slant), nearest_members(members, kRegular, Slant::Upright)}) {
      for (const Member* member : composite) {
        const auto same = [&](const Candidate& known) {
          return known.face == member->face && *known.ranges == member->ranges;
        };
        // The candidate points at the member's ranges inside the family's vector, so it must not
        // be kept across an add() to that family.
        if (std::ranges::none_of(faces, same)) faces.push_back({member->face, &member->ranges});
      }
    }
  }
  return faces;
}

}  // namespace vesk::host
