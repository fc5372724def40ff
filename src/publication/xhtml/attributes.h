// An element's attributes as the document model keeps them.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "publication/xhtml/document_model.h"
#include "source/source_tree.h"

namespace vesk::publication {

// Null for an element without attributes.
[[nodiscard]] std::shared_ptr<ElementAttributes> extract_attributes(const source::SourceElement& element);

// The `href` of an `a` element; no other element is a link.
[[nodiscard]] std::optional<std::string_view> link_href(const source::SourceElement& element);

// Empty when the attribute is missing.
[[nodiscard]] std::string_view trimmed_attribute(const source::SourceElement& element, std::string_view name);

}  // namespace vesk::publication
