// The CSS font-family list that tells the host which of its fonts a text was laid out with.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "style/contract/font.h"

namespace vesk::render {

// The families that a document has faces for.
struct PaintFamilyPolicy {
  std::vector<std::string> pinned_families{};              // The aliases of the pinned faces, in the host's order.
  std::set<std::string, std::less<>> declared_families{};  // The publication's own, in ASCII lower case.
};

// With a policy, names that the publication does not declare are dropped, the pinned families stand before the first
// generic one, and a generic one comes last. With a null policy the families are written as they are.
std::string paint_family_stack(const style::FontFamilies& families, const PaintFamilyPolicy* policy);

}  // namespace vesk::render
