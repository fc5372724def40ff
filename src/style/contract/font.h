// Which font a text asks for, and the language it is written in.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "style/contract/scalar.h"
#include "style/contract/shared_list.h"

namespace vesk::style {

enum class GenericFontFamily : std::uint8_t { Serif, SansSerif, Monospace, Cursive, Fantasy, SystemUi };

// "serif", "sans-serif" and so on.
std::string_view css_keyword(GenericFontFamily family);

// How a family name was written in its style sheet.
enum class FamilyNameSyntax : std::uint8_t { Quoted, Identifiers };

struct NamedFontFamily {
  std::string name{};
  FamilyNameSyntax syntax = FamilyNameSyntax::Quoted;

  bool operator==(const NamedFontFamily&) const = default;
};

using FontFamily = std::variant<NamedFontFamily, GenericFontFamily>;

enum class FontFamilyError : std::uint8_t { Empty };

// The families in order of priority; never empty.
class FontFamilies : public SharedList<FontFamily> {
 public:
  FontFamilies();  // serif

  static std::expected<FontFamilies, FontFamilyError> make(std::vector<FontFamily> families);

 private:
  explicit FontFamilies(std::vector<FontFamily> families) : SharedList(std::move(families)) {}
};

struct FontSlant {
  enum class Kind : std::uint8_t { Normal, Italic, Oblique };

  Kind kind = Kind::Normal;
  std::optional<FontObliqueAngle> angle{};  // Present exactly for `Oblique`.

  static constexpr FontSlant italic() { return {Kind::Italic, std::nullopt}; }
  static constexpr FontSlant oblique(FontObliqueAngle degrees) { return {Kind::Oblique, degrees}; }

  bool operator==(const FontSlant&) const = default;
};

struct LineHeight {
  enum class Kind : std::uint8_t { Normal, Number, Length };

  Kind kind = Kind::Normal;
  FiniteF32 amount{};  // Not negative: a multiple of the font size, or px. Zero for `Normal`.

  static constexpr LineHeight number(double multiple) { return {Kind::Number, FiniteF32::clamped(multiple)}; }
  static constexpr LineHeight px(double length) { return {Kind::Length, FiniteF32::clamped(length)}; }

  bool operator==(const LineHeight&) const = default;
};

// The value of a `lang` attribute with its ASCII letters in lower case; neither trimmed nor validated.
class LanguageTag : public SharedList<char> {
 public:
  explicit LanguageTag(std::string_view tag);

  std::string_view text() const { return {items().data(), size()}; }
};

}  // namespace vesk::style
