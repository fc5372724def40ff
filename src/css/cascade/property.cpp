/*
 * Maps each supported property name to the longhands it sets and the function that parses its
 * value. PropertyTable is filled once, from longhands() and the constant tables below, and
 * composes later entries from the targets of earlier ones, so the order of its construction
 * matters. find_property looks a name up in that table, and Property::parse then runs the entry's
 * expander to get one value for each target.
 */
#include "css/cascade/property.h"

#include <cstddef>
#include <string>
#include <utility>

#include <absl/container/flat_hash_map.h>
#include <fmt/core.h>

#include "base/ascii.h"
#include "css/cascade/shorthands.h"
#include "css/values/value_parser.h"

namespace vesk::css {
namespace {

using enum FlowRelative;

// The names of one property's sides: "{}" stands for "top", "inline-start", "block" and so on.
struct SidedFamily {
  // Covers the four physical sides in the order top, right, bottom, left.
  std::string_view shorthand;
  std::string_view physical;
  // Differs from `physical` for "inset" alone, whose physical sides are plain "top" and "left" but
  // whose flow-relative ones are "inset-block-start" and the like. The default reads `physical`,
  // so it has to stay declared after it.
  std::string_view flow_relative = physical;
};

constexpr SidedFamily kSidedFamilies[] = {
    {"margin", "margin-{}"},
    {"padding", "padding-{}"},
    {"inset", "{}", "inset-{}"},
    {"border-width", "border-{}-width"},
    {"border-style", "border-{}-style"},
    {"border-color", "border-{}-color"},
};

constexpr std::pair<std::string_view, FlowRelative> kFlowRelativeSides[] = {
    {"block-start", BlockStart}, {"block-end", BlockEnd}, {"inline-start", InlineStart}, {"inline-end", InlineEnd}};

struct FlowRelativeLonghand {
  std::string_view name;
  // The fixed starting point of a group, not the longhand that is finally set: "block-size" names
  // "width" here, though in horizontal text it means the height.
  std::string_view first_physical;
  FlowRelative relative;
};

constexpr FlowRelativeLonghand kFlowRelativeLonghands[] = {
    {"block-size", "width", BlockAxis},
    {"inline-size", "width", InlineAxis},
    {"min-block-size", "min-width", BlockAxis},
    {"min-inline-size", "min-width", InlineAxis},
    {"max-block-size", "max-width", BlockAxis},
    {"max-inline-size", "max-width", InlineAxis},
    {"overflow-block", "overflow-x", BlockAxis},
    {"overflow-inline", "overflow-x", InlineAxis},
    {"border-start-start-radius", "border-top-left-radius", StartStart},
    {"border-start-end-radius", "border-top-left-radius", StartEnd},
    {"border-end-start-radius", "border-top-left-radius", EndStart},
    {"border-end-end-radius", "border-top-left-radius", EndEnd},
};

struct Shorthand {
  std::string_view name;
  Expander expand;
  std::string_view parts;  // longhands, or shorthands that are defined earlier
};

// Parts are replaced by their own targets. "background" comes after "background-position" and so
// gets nine targets from its eight parts; "border" gets twelve, three from each of its four sides.
constexpr Shorthand kShorthands[] = {
    {"background-position", expand_background_position, "background-position-x background-position-y"},
    {"background", expand_background,
     "background-color background-image background-position background-size background-repeat background-attachment "
     "background-origin background-clip"},
    {"border", expand_border, "border-top border-right border-bottom border-left"},
    {"border-block", expand_border, "border-block-start border-block-end"},
    {"border-inline", expand_border, "border-inline-start border-inline-end"},
    {"border-radius", expand_border_radius,
     "border-top-left-radius border-top-right-radius border-bottom-right-radius border-bottom-left-radius"},
    {"flex-flow", expand_any_order, "flex-direction flex-wrap"},
    {"font", expand_font, "font-style font-weight font-size line-height font-family"},
    {"list-style", expand_list_style, "list-style-type"},
    {"overflow", expand_repeating, "overflow-x overflow-y"},
    {"place-content", expand_place_content, "justify-content"},
    {"place-items", expand_place_items, "align-items"},
    {"text-decoration", expand_text_decoration, "text-decoration-line text-decoration-style text-decoration-color"},
    {"text-wrap", expand_text_wrap, "text-wrap-mode"},
    {"vertical-align", expand_vertical_align, "baseline-source alignment-baseline baseline-shift"},
    {"white-space", expand_white_space, "white-space-collapse text-wrap-mode"},
};

// The properties that also go by their name with "-webkit-" before it (Compatibility Standard §3.4).
constexpr std::string_view kPrefixedProperties =
    "align-items background-clip background-origin background-size border-bottom-left-radius "
    "border-bottom-right-radius border-radius border-top-left-radius border-top-right-radius box-shadow box-sizing "
    "flex-direction flex-flow flex-wrap justify-content transform transform-origin";

// Is not changed after its constructor, which keeps the pointers from find() valid: an insertion
// into a flat_hash_map may move the entries.
class PropertyTable {
 public:
  // Each step looks up names that an earlier one added. The families need the physical longhands,
  // the "border-{side}" shorthands need names such as "border-block-start-width" from the
  // families, and the aliases come last because they copy finished entries.
  PropertyTable() {
    add_longhands();
    for (const SidedFamily& family : kSidedFamilies) add_sided_family(family);
    for (const std::string_view side :
         split("top right bottom left block-start block-end inline-start inline-end", ' ')) {
      add_shorthand(fmt::format("border-{}", side), expand_any_order,
                    fmt::format("border-{0}-width border-{0}-style border-{0}-color", side));
    }
    for (const auto& [name, expand, parts] : kShorthands) add_shorthand(name, expand, parts);
    add_all();
    add("word-wrap", at("overflow-wrap"));
    for (const std::string_view name : split(kPrefixedProperties, ' ')) add(fmt::format("-webkit-{}", name), at(name));
  }

  // The keys are in lower case, so lowering the name asked for makes the lookup ignore case.
  const Property* find(std::string_view name) const {
    const auto found = properties_.find(to_ascii_lower(name));
    return found == properties_.end() ? nullptr : &found->second;
  }

 private:
  // Returns a copy, as the next add() may move the entries. The name has to be present already, so
  // a misspelt part in a table fails as soon as the table is built.
  Property at(std::string_view name) const { return properties_.at(std::string(name)); }
  // emplace keeps the existing entry when a name is added twice; the later one is dropped
  // silently.
  void add(std::string_view name, Property property) { properties_.emplace(std::string(name), std::move(property)); }

  void add_longhands() {
    LonghandId id = 0;
    // The id counts along with longhands(), because a LonghandId is a position there. Its type has
    // room for 256 of them.
    for (const Longhand& longhand : longhands()) add(longhand.name, {{{id++}}, expand_repeating});
    for (const auto& [name, physical, relative] : kFlowRelativeLonghands) add_flow_relative(name, physical, relative);
  }

  void add_flow_relative(std::string_view name, std::string_view first_physical, FlowRelative relative) {
    // "margin-inline-start" gets the id of "margin-top" together with InlineStart; which side that
    // is depends on the style and is left open here.
    add(name, {{{at(first_physical).targets.front().longhand, relative}}, expand_repeating});
  }

  // Flattens the parts into longhand targets, so an entry never refers to another shorthand. The
  // order of the parts fixes the order of the targets, and with it that of the values an expander
  // fills in.
  void add_shorthand(std::string_view name, Expander expand, std::string_view parts) {
    Property shorthand{.expand = expand};
    for (const std::string_view part : split(parts, ' ')) {
      for (const Target& target : at(part).targets) shorthand.targets.push_back(target);
    }
    add(name, std::move(shorthand));
  }

  void add_sided_family(const SidedFamily& family) {
    // The pattern comes from a table and not from a literal, hence fmt::runtime.
    const auto physical = [&](std::string_view side) { return fmt::format(fmt::runtime(family.physical), side); };
    const auto relative = [&](std::string_view side) { return fmt::format(fmt::runtime(family.flow_relative), side); };
    add_shorthand(family.shorthand, expand_repeating,
                  fmt::format("{} {} {} {}", physical("top"), physical("right"), physical("bottom"), physical("left")));
    for (const auto& [side, mapping] : kFlowRelativeSides) add_flow_relative(relative(side), physical("top"), mapping);
    // Needs the "-start" and "-end" longhands from the loop above: "border-block-width" is built
    // from "border-block-start-width" and "border-block-end-width".
    for (const std::string axis : {"block", "inline"}) {
      add_shorthand(relative(axis), expand_repeating, relative(axis + "-start") + ' ' + relative(axis + "-end"));
    }
  }

  // It takes nothing but the CSS-wide keywords (CSS Cascade Level 4 §3.2).
  void add_all() {
    // The expander refuses every value, so parse() yields nothing for "all"; its targets still
    // tell which longhands a CSS-wide keyword reaches.
    Property all{.expand = [](ValueParser&, std::span<const Target>, std::span<Value>) { return false; }};
    for (const Longhand& longhand : longhands()) {
      if (!find_keyword("direction unicode-bidi", longhand.name)) {
        // Physical longhands are enough, since the flow-relative names set the same ones.
        all.targets.push_back(at(longhand.name).targets.front());
      }
    }
    add("all", std::move(all));
  }

  absl::flat_hash_map<std::string, Property> properties_;
};

}  // namespace

std::optional<std::vector<Value>> Property::parse(ValueParser parser) const {
  std::vector<Value> values(targets.size());
  // The expander may stop after a valid beginning, so the end is checked here for all properties
  // alike. Values it does not touch stay empty.
  if (!expand(parser, targets, values) || !parser.at_end()) return std::nullopt;
  return values;
}

// The first call builds the table. Initialization of a local static is thread-safe, and afterwards
// the table is only read.
const Property* find_property(std::string_view name) {
  // Never destroyed: declarations point into it, and a reader thread may still be at work while the process exits.
  static const PropertyTable& table = *new PropertyTable;
  return table.find(name);
}

}  // namespace vesk::css
