// The computed custom properties of an element. It stores only those that the element declares, and looks to its
// parent's for the rest, so that declaring one costs the same however many are inherited.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "css/cascade/registered_property.h"

namespace vesk::css {

using PropertyRegistry = std::map<std::string_view, const RegisteredProperty*>;

class CustomProperties {
 public:
  // What the root element inherits: initial values only.
  explicit CustomProperties(const PropertyRegistry& registry) : registry_(&registry) {}

  // Those of a child that declares none yet. They refer to this object, which must stay where it is.
  CustomProperties for_child() const;

  bool declares_any() const { return !declared_.empty(); }
  void set(std::string_view name, std::optional<std::string> value);

  const RegisteredProperty* registration(std::string_view name) const;
  std::optional<std::string_view> find(std::string_view name) const;
  // The values that the CSS-wide keywords stand for.
  std::optional<std::string_view> initial(std::string_view name) const;
  std::optional<std::string_view> inherited(std::string_view name) const;
  std::optional<std::string_view> unset(std::string_view name) const;

 private:
  const PropertyRegistry* registry_;
  const CustomProperties* parent_ = nullptr;
  std::map<std::string, std::optional<std::string>, std::less<>> declared_;
};

}  // namespace vesk::css
