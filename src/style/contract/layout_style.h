// How an element takes part in block layout. Border widths are not here: they belong to the inline record, and the
// tree builder adds them to the padding. A default-constructed record holds the initial value of every property.
#pragma once

#include <cstdint>
#include <optional>

#include "style/contract/direction.h"
#include "style/contract/length.h"

namespace vesk::style {

enum class LayoutDisplayOutside : std::uint8_t { None, Inline, Block, TableCaption, InternalTable };

enum class LayoutDisplayInside : std::uint8_t {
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
  TableCell,
};

// `display`, split as CSS Display 3 §2 splits it.
struct LayoutDisplay {
  LayoutDisplayOutside outside = LayoutDisplayOutside::Inline;
  LayoutDisplayInside inside = LayoutDisplayInside::Flow;
  bool is_list_item = false;

  bool operator==(const LayoutDisplay&) const = default;
};

enum class BoxSizing : std::uint8_t { ContentBox, BorderBox };
enum class FlexAlignment : std::uint8_t { Normal, Center };
enum class BreakBetween : std::uint8_t { Auto, Column };
enum class Clear : std::uint8_t { None, Left, Right, Both };
enum class Float : std::uint8_t { None, Left, Right };
enum class Overflow : std::uint8_t { Visible, Hidden };
enum class Position : std::uint8_t { Static, Relative, Absolute };
enum class CellVerticalAlign : std::uint8_t { Baseline, Top, Middle, Bottom };
enum class ObjectFit : std::uint8_t { Fill, Contain, Cover, None, ScaleDown };

enum class CaptionSide : std::uint8_t { Top, Bottom };

// Where a box puts the block boxes inside it that are narrower than its content and have no automatic margin: HTML's
// `center` and `align` place them as they place lines. `None` leaves them at the start.
enum class LegacyAlignment : std::uint8_t { None, Left, Center, Right };

enum class ListStyleType : std::uint8_t {
  None,
  Disc,
  Circle,
  Square,
  Decimal,
  LowerRoman,
  UpperRoman,
  LowerAlpha,
  UpperAlpha,
};

struct BorderSpacing {
  NonNegativeCssPx horizontal{};
  NonNegativeCssPx vertical{};

  bool operator==(const BorderSpacing&) const = default;
};

struct LayoutStyle {
  LayoutDisplay display{};
  PhysicalSides<LengthPercentageOrAuto> margin = kZeroMargins;
  PhysicalSides<NonNegativeLengthPercentage> padding{};
  BoxSizing box_sizing = BoxSizing::ContentBox;
  FlexAlignment justify_content = FlexAlignment::Normal;
  FlexAlignment align_items = FlexAlignment::Normal;
  BreakBetween break_before = BreakBetween::Auto;
  BreakBetween break_after = BreakBetween::Auto;
  PreferredSize width{};
  PreferredSize height{};
  std::optional<LengthPercentage> max_width{};  // Absent for `none`.
  MinimumHeight min_height{};
  MaximumHeight max_height{};
  Clear clear = Clear::None;
  Float float_side = Float::None;
  Overflow overflow = Overflow::Visible;  // One value for both axes.
  ListStyleType list_style_type = ListStyleType::Disc;
  Position position = Position::Static;
  PhysicalSides<LengthPercentageOrAuto> inset{};
  CellVerticalAlign cell_vertical_align = CellVerticalAlign::Baseline;
  BorderSpacing border_spacing{};  // Zero when the borders collapse.
  bool border_collapse = false;
  ObjectFit object_fit = ObjectFit::Fill;
  CaptionSide caption_side = CaptionSide::Top;
  LegacyAlignment legacy_alignment = LegacyAlignment::None;  // Inherited, as the `text-align` it comes from.
  // The direction of the box's own content, which decides where its children stand. Left to right in a vertical
  // chapter, whose blocks are laid out turned.
  Direction direction = Direction::Ltr;

  bool operator==(const LayoutStyle&) const = default;
};

// A plain block with no marker: the style of anonymous boxes, and of elements whose own cannot be expressed.
constexpr LayoutStyle anonymous_block_style() {
  return {.display = {.outside = LayoutDisplayOutside::Block}, .list_style_type = ListStyleType::None};
}

// A hash of the content, equal for equal records. It is seeded for each process: never store or show one.
std::uint64_t style_fingerprint(const LayoutStyle& style);

}  // namespace vesk::style
