// Parses the prelude of a style rule.
#pragma once

#include <optional>
#include <string>

#include <absl/container/flat_hash_map.h>

#include "css/selectors/selector.h"
#include "css/syntax/token_stream.h"

namespace vesk::css {

// What the @namespace rules of a sheet have declared.
struct Namespaces {
  NamespaceUri default_uri;  // null when there is no default
  absl::flat_hash_map<std::string, NamespaceUri> by_prefix;
};

// Nothing if any selector of the list is invalid.
std::optional<SelectorList> parse_selector_list(TokenStream stream, const Namespaces& namespaces);

}  // namespace vesk::css
