// How a box is painted behind its content: background, corners, shadows and border edges. Lengths are CSS px.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/geometry.h"
#include "render/color.h"
#include "style/contract/decoration.h"

namespace vesk::render {

using style::BackgroundRepeat;
using style::BorderStyle;

// A length whose basis is known only once the box has a size.
struct DisplayLength {
  enum class Unit : std::uint8_t { Px, Percent };

  Unit unit = Unit::Px;
  double value = 0;  // 50 percent is 50.

  static constexpr DisplayLength px(double length) { return {Unit::Px, length}; }
  static constexpr DisplayLength percent(double part) { return {Unit::Percent, part}; }

  constexpr double resolve(double basis) const { return unit == Unit::Px ? value : basis * value / 100; }

  bool operator==(const DisplayLength&) const = default;
};

using ReaderBackgroundLength = DisplayLength;

// A percentage is one of the room that the tile leaves in the box.
struct ReaderBackgroundPosition {
  ReaderBackgroundLength x{};
  ReaderBackgroundLength y{};

  bool operator==(const ReaderBackgroundPosition&) const = default;
};

struct ReaderBackgroundSize {
  enum class Kind : std::uint8_t { Auto, Cover, Contain, Explicit };

  Kind kind = Kind::Auto;
  // Read only for `Explicit`, where an absent one is `auto` and a percentage is one of the box.
  std::optional<ReaderBackgroundLength> width{};
  std::optional<ReaderBackgroundLength> height{};

  bool operator==(const ReaderBackgroundSize&) const = default;
};

struct ReaderBackgroundPaint {
  std::optional<ReaderColor> color{};
  std::optional<std::string> image{};  // An href in the publication.
  // Without one, an image of its own size stands at the top left and a sized one in the centre.
  std::optional<ReaderBackgroundPosition> position{};
  ReaderBackgroundSize size{};
  BackgroundRepeat repeat = BackgroundRepeat::Repeat;

  bool operator==(const ReaderBackgroundPaint&) const = default;
};

// One value for each corner, in the order of CSS.
template <typename T>
struct Corners {
  T top_left{};
  T top_right{};
  T bottom_right{};
  T bottom_left{};

  bool operator==(const Corners&) const = default;
};

// Square corners; one radius for all four, which as a percentage makes ellipses; or a circle of its own for each.
using ReaderBorderRadius = std::variant<std::monostate, DisplayLength, Corners<double>>;

struct ReaderBoxShadow {
  ReaderColor color{};
  Point offset{};
  double blur = 0;
  double spread = 0;
  bool inset = false;  // Inset shadows are not painted.

  bool operator==(const ReaderBoxShadow&) const = default;
};

// The edge's width travels with the command that paints it.
struct ReaderBorderEdge {
  std::optional<ReaderColor> color{};  // An edge without one is not drawn.
  BorderStyle style = BorderStyle::None;

  bool operator==(const ReaderBorderEdge&) const = default;
};

struct ReaderBlockPaint {
  std::optional<ReaderBackgroundPaint> background{};
  ReaderBorderRadius radius{};
  std::vector<ReaderBoxShadow> shadows{};  // The first lies on top.
  std::optional<Edges<ReaderBorderEdge>> borders{};

  static ReaderBlockPaint filled(const ReaderColor& color) {
    return {.background = ReaderBackgroundPaint{.color = color}};
  }

  bool is_empty() const {
    return !background && !borders && shadows.empty() && std::holds_alternative<std::monostate>(radius);
  }

  bool operator==(const ReaderBlockPaint&) const = default;
};

}  // namespace vesk::render
