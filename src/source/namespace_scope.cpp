/*
 * Tracks namespace bindings as current values plus a stack of the values they replaced, which
 * leaving an element puts back.
 */
#include "source/namespace_scope.h"

#include <utility>

#include "source/source_tree.h"

namespace vesk::source {
namespace {

constexpr std::string_view kXmlnsNamespace = "http://www.w3.org/2000/xmlns/";

}  // namespace

// Bound without a record in `shadowed_`, so no `leave` undoes it.
NamespaceScope::NamespaceScope(StringPool& strings) : strings_(strings) { binding("xml") = intern(kXmlNamespace); }

std::string_view NamespaceScope::intern(std::string_view text) {
  return *interned_.lazy_emplace(text, [&](const auto& construct) { construct(strings_.store(text)); });
}

bool NamespaceScope::declare(std::string_view prefix, std::string_view uri, std::size_t depth) {
  // Namespaces in XML 1.0 §3: the reserved prefixes and names, and no undeclaring of a prefix.
  if (prefix == "xmlns" || uri == kXmlnsNamespace || (prefix == "xml") != (uri == kXmlNamespace)) return false;
  // An empty URI is accepted only for the default namespace, which it clears.
  if (uri.empty() && !prefix.empty()) return false;

  prefix = intern(prefix);
  uri = intern(uri);
  // The exchange hands the old URI to the record while setting the new one.
  shadowed_.push_back({prefix, std::exchange(binding(prefix), uri), depth});
  return true;
}

// Undoes newest first, and stops at once if a deeper element's bindings are still on top.
void NamespaceScope::leave(std::size_t depth) {
  for (; !shadowed_.empty() && shadowed_.back().depth == depth; shadowed_.pop_back()) {
    binding(shadowed_.back().prefix) = shadowed_.back().uri;
  }
}

std::optional<std::string_view> NamespaceScope::resolve(std::string_view prefix) const {
  const auto found = prefixes_.find(prefix);
  // A prefix whose binding has ended stays in the map with an empty URI.
  if (found == prefixes_.end() || found->second.empty()) return std::nullopt;
  return found->second;
}

std::string_view& NamespaceScope::binding(std::string_view prefix) {
  return prefix.empty() ? default_namespace_ : prefixes_[prefix];
}

}  // namespace vesk::source
