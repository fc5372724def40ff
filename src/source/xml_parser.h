// The one place that sees the XML parser.
#pragma once

#include <string_view>

#include "source/source_builder.h"
#include "source/source_error.h"
#include "source/source_tree.h"

namespace vesk::source {

// The text is UTF-8 whatever it declares. A document type declaration is refused, so no entity is ever expanded.
[[nodiscard]] SourceResult<SourceArena> parse_xml(std::string_view text, TreeLimits limits,
                                                  NameRules names = NameRules::Xml);

}  // namespace vesk::source
