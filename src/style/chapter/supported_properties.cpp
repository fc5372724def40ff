/*
 * Decides whether a declaration is on the engine's list, by binary search over constant tables of
 * names. The kind of block selects the table: one serves style and page blocks, the other
 * `@font-face` blocks. The value matters for one name alone, `list-style`, which is accepted only
 * as `none`. Nothing is stored between calls.
 */
#include "style/chapter/supported_properties.h"

#include <algorithm>

#include "base/ascii.h"
#include "base/white_space.h"

namespace vesk::style {
namespace {

// clang-format off
constexpr std::string_view kStyleProperties[] = {
    "-epub-text-emphasis-position", "-epub-text-emphasis-style", "-moz-overflow", "-moz-transform", "-moz-white-space",
    "-ms-transform", "-o-transform", "-webkit-overflow", "-webkit-text-emphasis", "-webkit-text-emphasis-color",
    "-webkit-text-emphasis-position", "-webkit-text-emphasis-style", "-webkit-transform", "-webkit-white-space",
    "align-items", "background", "background-attachment", "background-color", "background-image", "background-position",
    "background-repeat", "background-size", "border", "border-block", "border-block-color", "border-block-end",
    "border-block-end-color", "border-block-end-style", "border-block-end-width", "border-block-start",
    "border-block-start-color", "border-block-start-style", "border-block-start-width", "border-block-style",
    "border-block-width", "border-bottom", "border-bottom-color", "border-bottom-style", "border-bottom-width",
    "border-collapse", "border-color", "border-inline", "border-inline-color", "border-inline-end",
    "border-inline-end-color", "border-inline-end-style", "border-inline-end-width", "border-inline-start",
    "border-inline-start-color", "border-inline-start-style", "border-inline-start-width", "border-inline-style",
    "border-inline-width", "border-left", "border-left-color", "border-left-style", "border-left-width",
    "border-radius", "border-right", "border-right-color", "border-right-style", "border-right-width", "border-spacing",
    "border-style", "border-top", "border-top-color", "border-top-style", "border-top-width", "border-width", "bottom",
    "box-shadow", "break-after", "break-before", "caption-side", "clear", "color", "direction", "display", "duokan-bleed",
    "duokan-text-indent", "flex-direction", "flex-wrap", "float", "font-family", "font-size", "font-style",
    "font-weight", "height", "justify-content", "left", "letter-spacing", "line-break", "line-height",
    "list-style-type", "margin", "margin-block", "margin-block-end", "margin-block-start", "margin-bottom",
    "margin-inline", "margin-inline-end", "margin-inline-start", "margin-left", "margin-right", "margin-top",
    "max-height", "max-width", "min-height", "object-fit", "opacity", "overflow", "overflow-wrap", "padding",
    "padding-block", "padding-block-end", "padding-block-start", "padding-bottom", "padding-inline",
    "padding-inline-end", "padding-inline-start", "padding-left", "padding-right", "padding-top", "page-break-after",
    "page-break-before", "page-break-inside", "position", "right", "ruby-align", "text-align", "text-decoration",
    "text-decoration-color", "text-decoration-line", "text-decoration-style", "text-emphasis", "text-emphasis-color",
    "text-emphasis-position", "text-emphasis-style", "text-indent", "text-justify", "text-shadow", "text-transform",
    "text-wrap-mode", "top", "transform", "unicode-bidi", "vertical-align", "white-space", "width", "word-break",
    "word-spacing", "word-wrap", "writing-mode", "z-index",
};
// clang-format on
static_assert(std::ranges::is_sorted(kStyleProperties));

// Must stay in byte order for the binary search. `src` is known only here, so it is turned down in
// a style rule, just as `color` is in a `@font-face` block.
constexpr std::string_view kFontFaceDescriptors[] = {"font-family", "font-style", "font-weight", "src"};

// True if the whole value is the keyword `none`, in upper or lower case, with or without
// `!important`. `none inside` does not pass, and neither does an empty value.
bool is_none(std::string_view value) {
  constexpr std::string_view kImportant = "!important";
  value = trim(value);
  // The trim above puts the suffix at the very end. ` NONE !important ` becomes `NONE !important`,
  // then `NONE ` and, after the second trim, `NONE`, which matches.
  if (ends_with_ignoring_ascii_case(value, kImportant)) value.remove_suffix(kImportant.size());
  return equals_ignoring_ascii_case(trim(value), "none");
}

}  // namespace

// The search compares bytes, so `Color` would not be found where `color` is. A name that is in
// neither table, such as a custom property, yields false.
bool is_supported_declaration(BlockKind block, std::string_view name, std::string_view value) {
  if (block == BlockKind::FontFace) return std::ranges::binary_search(kFontFaceDescriptors, name);
  // `list-style` is not in the table, though `list-style-type` is, so it needs a case of its own:
  // `list-style: none` passes and `list-style: square` does not.
  return name == "list-style" ? is_none(value) : std::ranges::binary_search(kStyleProperties, name);
}

}  // namespace vesk::style
