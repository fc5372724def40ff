// The CSS font-family list that tells the host which of its fonts a text was laid out with.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "style/contract/font.h"

namespace vesk::render {

// How a named family that text can be set in is written in a stack.
struct PaintFamilyName {
  std::string name;     // As the artifact's font list spells the family, or the alias of a pinned face.
  bool pinned = false;  // The family of pinned faces, which a host knows by the alias of its first face.
};

// The families that a document has faces for.
struct PaintFamilyPolicy {
  std::vector<std::string> pinned_families{};  // The aliases of the pinned faces, in the host's order.
  // Those that a style can name, by their name in Unicode lower case, as fonts are matched: the publication's own, and
  // the families that the files of pinned faces name and the publication does not declare.
  std::map<std::string, PaintFamilyName, std::less<>> named_families{};
};

// The name by which fonts are matched.
std::string folded_family_name(std::string_view name);

// With a policy, names that stand for no face are dropped, another spelling of a family is written as the font list
// spells it, a pinned face's family by its alias, the pinned families stand before the first generic one, and a
// generic one comes last. With a null policy the families are written as they are.
std::string paint_family_stack(const style::FontFamilies& families, const PaintFamilyPolicy* policy);

}  // namespace vesk::render
