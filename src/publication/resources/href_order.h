// The order in which lists of resources are kept, so that a summary of a publication does not depend on the order of
// its manifest: by href, letter case counting only where nothing else tells two hrefs apart.
#pragma once

#include <compare>
#include <string_view>

namespace vesk::publication {

// Decided at the first character in which the two differ: by that character with ASCII letters folded to small ones,
// or, when they differ only in case, with the small letter first. So "a.css" < "A.css" < "b.css", and "Ab" > "aC".
// A text that is the start of the other comes first.
[[nodiscard]] std::strong_ordering compare_fixture_href(std::string_view a, std::string_view b);

}  // namespace vesk::publication
