/*
 * Looks a custom property up through the chain of parent scopes, nearest first, and falls back to
 * its registered initial value.
 */
#include "css/cascade/custom_properties.h"

#include <utility>

namespace vesk::css {

CustomProperties CustomProperties::for_child() const {
  CustomProperties child(*registry_);
  child.parent_ = this;
  return child;
}

void CustomProperties::set(std::string_view name, std::optional<std::string> value) {
  // emplace() leaves an existing entry alone, so the first value set for a name wins.
  declared_.emplace(name, std::move(value));
}

const RegisteredProperty* CustomProperties::registration(std::string_view name) const {
  const auto found = registry_->find(name);
  return found == registry_->end() ? nullptr : found->second;
}

std::optional<std::string_view> CustomProperties::find(std::string_view name) const {
  const RegisteredProperty* registered = registration(name);
  const bool inherits = !registered || registered->inherits;
  // A property registered as not inheriting is sought in this scope alone.
  for (const CustomProperties* scope = this; scope; scope = inherits ? scope->parent_ : nullptr) {
    // A name declared with no value also ends the search: it hides the parent's value and the
    // initial one. The view returned points into declared_.
    if (const auto found = scope->declared_.find(name); found != scope->declared_.end()) return found->second;
  }
  return initial(name);
}

std::optional<std::string_view> CustomProperties::initial(std::string_view name) const {
  const RegisteredProperty* registered = registration(name);
  if (!registered) return std::nullopt;
  return registered->initial_value;
}

std::optional<std::string_view> CustomProperties::inherited(std::string_view name) const {
  // Without a parent, as at the root, inheriting gives the initial value.
  return parent_ ? parent_->find(name) : initial(name);
}

std::optional<std::string_view> CustomProperties::unset(std::string_view name) const {
  const RegisteredProperty* registered = registration(name);
  return registered && !registered->inherits ? initial(name) : inherited(name);
}

}  // namespace vesk::css
