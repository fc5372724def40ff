/// How a host chooses among the faces of one family, by slant, weight and the characters that each serves, as the
/// engine chose when it measured the text.
#pragma once

#include <algorithm>
#include <cmath>
#include <span>
#include <tuple>
#include <vector>

#include "host/client/display_list.h"

namespace vesk::host {

/// CSS Fonts 4 §5.2: the lower the rank, the sooner weights on that side of the wanted one are tried.
inline int weight_rank(double weight, double wanted) {
  constexpr double kRegular = 400, kMedium = 500;
  if (wanted < kRegular) return weight > wanted;
  if (wanted > kMedium) return weight < wanted;
  return weight < wanted ? 1 : weight <= kMedium ? 0 : 2;
}

/// The members of a family that are of the nearest slant and weight (CSS Fonts 4 §5.2), each with the `weight`,
/// `slant` and `ranges` that it is chosen by. Several that serve different characters make one composite face, and
/// the one listed last is tried first (§4.5); of those that serve the same characters, the first. Never empty for a
/// family that has members.
template <class Member>
std::vector<const Member*> nearest_members(std::span<const Member> family, double weight, Slant slant) {
  std::vector<const Member*> composite;
  if (family.empty()) return composite;
  const Member& best = *std::ranges::min_element(family, {}, [&](const Member& member) {
    return std::tuple(member.slant != slant, weight_rank(member.weight, weight), std::abs(member.weight - weight));
  });
  for (auto member = family.rbegin(); member != family.rend(); ++member) {
    if (member->weight != best.weight || member->slant != best.slant) continue;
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

}  // namespace vesk::host
