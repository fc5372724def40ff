// The default presentation of XHTML: the part of the HTML Standard's rendering section that a book needs.
#pragma once

#include <string_view>

namespace vesk::style {

std::string_view user_agent_sheet();

}  // namespace vesk::style
