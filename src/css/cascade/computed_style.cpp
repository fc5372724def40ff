/*
 * Answers questions that name a property by looking it up in the style's custom properties or its
 * set of declared longhands.
 */
#include "css/cascade/computed_style.h"

#include "base/invariant.h"
#include "css/cascade/custom_properties.h"
#include "css/cascade/property.h"

namespace vesk::css {

std::optional<std::string_view> ComputedStyle::custom_property(std::string_view name) const {
  return custom_properties ? custom_properties->find(name) : std::nullopt;
}

bool ComputedStyle::declares(std::string_view longhand) const {
  const Property* property = find_property(longhand);
  invariant(property != nullptr, "longhand is one that a computed style holds");
  // Tests the first target alone, even if the property has several.
  return declared_longhands[property->targets.front().longhand];
}

}  // namespace vesk::css
