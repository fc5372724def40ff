// SVG and MathML written inside HTML: which elements start them, which of theirs hold HTML again, and which of HTML's
// elements end them, since their author meant them as HTML.
#pragma once

#include <string_view>

#include "source/html_tag.h"

namespace vesk::source {

[[nodiscard]] bool is_foreign_root(std::string_view name);

// The elements of SVG and MathML that hold HTML.
[[nodiscard]] bool is_integration_point(std::string_view name);

// Whether the tag, written inside SVG or MathML, ends them.
[[nodiscard]] bool leaves_foreign_content(const HtmlTag& tag);

}  // namespace vesk::source
