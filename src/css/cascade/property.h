// A property as a declaration names it: a longhand, a flow-relative longhand, a shorthand or an alias of one of those.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "css/cascade/flow_relative.h"
#include "css/cascade/longhands.h"

namespace vesk::css {

// A longhand that a property sets. If it is flow-relative, `longhand` is the first of the physical ones it may mean.
struct Target {
  LonghandId longhand = 0;
  FlowRelative relative = FlowRelative::Physical;
};

// Parses a value into `values`, one for each target. A target that is left without a value is reset to its initial one.
using Expander = bool (*)(ValueParser& parser, std::span<const Target> targets, std::span<Value> values);

struct Property {
  std::vector<Target> targets;
  Expander expand = nullptr;

  // One value for each target; nothing unless the whole input is a valid value.
  std::optional<std::vector<Value>> parse(ValueParser parser) const;
};

// In any ASCII case. Null for a property that sets nothing in a computed style.
const Property* find_property(std::string_view name);

}  // namespace vesk::css
