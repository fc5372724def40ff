// The computed values that say what kind of box an element makes, and how large.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "css/values/keywords.h"
#include "css/values/length.h"

namespace vesk::css {

class ValueParser;

enum class DisplayOutside : std::uint8_t { None, Inline, Block, TableCaption, InternalTable };
enum class DisplayInside : std::uint8_t {
  None,
  Contents,
  Flow,
  FlowRoot,
  Flex,
  Grid,
  Table,
  TableRowGroup,
  TableColumn,
  TableColumnGroup,
  TableHeaderGroup,
  TableFooterGroup,
  TableRow,
  TableCell
};

// `none` is {None, None} and `contents` is {None, Contents}.
struct Display {
  DisplayOutside outside = DisplayOutside::Inline;
  DisplayInside inside = DisplayInside::Flow;
  bool is_list_item = false;

  bool operator==(const Display&) const = default;
};

// A preferred, minimum or maximum size. Only a maximum can be `None`, and only the others `Auto`.
struct Size {
  enum class Kind : std::uint8_t {
    Auto,
    None,
    Value,
    MaxContent,
    MinContent,
    FitContent,
    WebkitFillAvailable,
    Stretch,
    FitContentFunction
  };

  Kind kind = Kind::Auto;
  LengthPercentage value;  // of `Value` and `FitContentFunction`; never negative

  bool operator==(const Size&) const = default;
};

struct CornerRadius {
  LengthPercentage horizontal;
  LengthPercentage vertical;

  bool operator==(const CornerRadius&) const = default;
};

// `justify-content` and `align-items`. Every other valid value, `safe center` among them, is `Other`.
enum class Alignment : std::uint8_t { Normal, Center, Other };

struct ListStyleType {
  enum class Kind : std::uint8_t { None, CounterStyle, String, Symbols };

  Kind kind = Kind::None;
  std::string counter_style;  // the predefined styles are in lower case

  bool operator==(const ListStyleType&) const = default;
};

std::optional<Display> parse_display(ValueParser& parser);
std::optional<Size> parse_size(ValueParser& parser);
std::optional<Size> parse_max_size(ValueParser& parser);
std::optional<float> parse_border_width(ValueParser& parser);
std::optional<CornerRadius> parse_corner_radius(ValueParser& parser);
std::optional<Overflow> parse_overflow(ValueParser& parser);
std::optional<Alignment> parse_align_content(ValueParser& parser);
std::optional<Alignment> parse_justify_content(ValueParser& parser);
std::optional<Alignment> parse_align_items(ValueParser& parser);
std::optional<Alignment> parse_justify_items(ValueParser& parser);
std::optional<ListStyleType> parse_list_style_type(ValueParser& parser);

}  // namespace vesk::css
