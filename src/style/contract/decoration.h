// What is drawn on and around a box: borders, background images, rotations, text decoration and shadows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string_view>
#include <vector>

#include "style/contract/color.h"
#include "style/contract/length.h"
#include "style/contract/shared_list.h"

namespace vesk::style {

// The most entries that a list of families, rotations or shadows may have.
inline constexpr std::size_t kMaxListLength = 256;

enum class BorderStyle : std::uint8_t { None, Hidden, Dotted, Dashed, Solid, Double, Groove, Ridge, Inset, Outset };

struct BorderEdge {
  CssPx width{};  // Not negative; zero when the style is `None` or `Hidden`.
  BorderStyle style = BorderStyle::None;
  ComputedColor color{};

  constexpr bool is_visible() const {
    return width.value() > 0 && style != BorderStyle::None && style != BorderStyle::Hidden;
  }

  bool operator==(const BorderEdge&) const = default;
};

struct CornerRadius {
  LengthPercentage horizontal{};
  LengthPercentage vertical{};

  bool operator==(const CornerRadius&) const = default;
};

struct BorderRadius {
  CornerRadius top_left{};
  CornerRadius top_right{};
  CornerRadius bottom_right{};
  CornerRadius bottom_left{};

  bool operator==(const BorderRadius&) const = default;
};

// Whether the text begins with a scheme and a colon (RFC 3986 §3.1).
bool has_absolute_url_scheme(std::string_view text);

enum class ResolvedUrlError : std::uint8_t { Empty, NotAbsolute, TooLong };

// An absolute URL.
class ResolvedUrl : public SharedList<char> {
 public:
  static constexpr std::size_t kMaxLength = 65'536;

  static std::expected<ResolvedUrl, ResolvedUrlError> make(std::string_view url);

  std::string_view text() const { return {items().data(), size()}; }

 private:
  explicit ResolvedUrl(std::string_view url) : SharedList({url.begin(), url.end()}) {}
};

enum class BackgroundRepeat : std::uint8_t { Repeat, NoRepeat };

struct BackgroundSize {
  enum class Kind : std::uint8_t { Auto, Cover, Contain, Explicit };

  Kind kind = Kind::Auto;
  // Both are `auto` unless the kind is `Explicit`, and then at most one is. Never calc() sums.
  LengthPercentageOrAuto width{};
  LengthPercentageOrAuto height{};

  static constexpr BackgroundSize of(LengthPercentageOrAuto across, LengthPercentageOrAuto down) {
    return {across.is_auto() && down.is_auto() ? Kind::Auto : Kind::Explicit, across, down};
  }

  bool operator==(const BackgroundSize&) const = default;
};

// Never calc() sums.
struct BackgroundPosition {
  LengthPercentage x = LengthPercentage::fraction(0);
  LengthPercentage y = LengthPercentage::fraction(0);

  bool operator==(const BackgroundPosition&) const = default;
};

struct BackgroundImage {
  ResolvedUrl url;
  BackgroundRepeat repeat = BackgroundRepeat::Repeat;
  BackgroundSize size{};
  BackgroundPosition position{};

  bool operator==(const BackgroundImage&) const = default;
};

struct TransformListError {
  std::size_t count = 0;  // More than `kMaxListLength`.
};

// Rotations in radians, applied in order about the centre of the box. The empty list is no transform.
class TransformList : public SharedList<FiniteF32> {
 public:
  TransformList() = default;

  static std::expected<TransformList, TransformListError> make(std::vector<FiniteF32> angles);

 private:
  explicit TransformList(std::vector<FiniteF32> angles) : SharedList(std::move(angles)) {}
};

// `MozNone` is the legacy keyword -moz-none.
enum class TextDecorationStyle : std::uint8_t { Solid, Double, Dotted, Dashed, Wavy, MozNone };

struct TextDecorationLines {
  bool underline = false;
  bool overline = false;
  bool line_through = false;
  bool blink = false;

  bool operator==(const TextDecorationLines&) const = default;
};

// Lines that an element around the text asked for, in the colour that element gave them.
struct EnclosingDecoration {
  TextDecorationLines lines{};
  AbsoluteColor color{};

  bool operator==(const EnclosingDecoration&) const = default;
};

struct TextDecoration {
  TextDecorationLines lines{};
  ComputedColor color{};
  TextDecorationStyle style = TextDecorationStyle::Solid;
  // Those of the elements that the text stands in, the outermost first. Layout fills them in; a cascaded style has
  // none.
  std::vector<EnclosingDecoration> enclosing{};

  bool operator==(const TextDecoration&) const = default;
};

struct TextShadow {
  ComputedColor color{};
  CssPx offset_x{};
  CssPx offset_y{};
  NonNegativeCssPx blur{};

  bool operator==(const TextShadow&) const = default;
};

struct BoxShadow {
  ComputedColor color{};
  CssPx offset_x{};
  CssPx offset_y{};
  NonNegativeCssPx blur{};
  CssPx spread{};
  bool inset = false;

  bool operator==(const BoxShadow&) const = default;
};

}  // namespace vesk::style
