// The one place that sees the XML parser.
#pragma once

#include <string_view>

#include "source/source_builder.h"
#include "source/source_error.h"
#include "source/source_tree.h"

namespace vesk::source {

// Whether a document type declaration is refused, or read for the entities that it declares. Nothing from outside the
// text is ever loaded, and expansion is held to a small multiple of the text.
enum class DocumentTypes : bool { Refused, OwnEntities };

// The text is UTF-8 whatever it declares.
[[nodiscard]] SourceResult<SourceArena> parse_xml(std::string_view text, TreeLimits limits,
                                                  NameRules names = NameRules::Xml,
                                                  DocumentTypes document_types = DocumentTypes::Refused);

}  // namespace vesk::source
