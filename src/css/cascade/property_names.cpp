/*
 * Decides whether a name counts as a CSS property, even one whose value has no effect on a
 * computed style. is_property_name accepts custom properties, then whatever find_property knows,
 * then the names listed here as inert, and last the prefixed forms of some inert names. Nothing is
 * said about values.
 */
#include "css/cascade/property_names.h"

#include "base/ascii.h"
#include "css/cascade/property.h"
#include "css/syntax/rules.h"
#include "css/syntax/token_stream.h"

namespace vesk::css {
namespace {

// The properties that set nothing in a computed style. Masks, counters, containment, containers, corner shapes and
// the like are left out on purpose: to a sheet that asks, they are not supported.
constexpr std::string_view kInertProperties =
    "accent-color align-content align-self animation animation-delay animation-direction animation-duration "
    "animation-fill-mode animation-iteration-count animation-name animation-play-state animation-timing-function "
    "appearance aspect-ratio backface-visibility border-collapse border-image border-image-outset "
    "border-image-repeat border-image-slice border-image-source border-image-width border-spacing "
    "box-decoration-break break-after break-before break-inside caption-side caret-color clip clip-path clip-rule "
    "column-count column-fill column-gap column-rule column-rule-color column-rule-style column-rule-width "
    "column-span column-width columns content content-visibility cursor empty-cells fill fill-opacity fill-rule "
    "filter flex flex-basis flex-grow flex-shrink font-feature-settings font-kerning font-language-override "
    "font-optical-sizing font-size-adjust font-stretch font-synthesis font-synthesis-small-caps "
    "font-synthesis-style font-synthesis-weight font-variant font-variant-alternates font-variant-caps "
    "font-variant-east-asian font-variant-ligatures font-variant-numeric font-variant-position "
    "font-variation-settings gap grid grid-area grid-auto-columns grid-auto-flow grid-auto-rows grid-column "
    "grid-column-end grid-column-gap grid-column-start grid-gap grid-row grid-row-end grid-row-gap grid-row-start "
    "grid-template grid-template-areas grid-template-columns grid-template-rows hyphenate-character hyphens "
    "image-orientation image-rendering isolation justify-items justify-self list-style-image list-style-position "
    "mix-blend-mode object-position order orphans outline outline-color outline-offset outline-style outline-width "
    "overflow-clip-margin page-break-after page-break-before page-break-inside paint-order perspective "
    "perspective-origin place-self pointer-events quotes resize row-gap ruby-align ruby-position scroll-behavior "
    "stroke stroke-dasharray stroke-dashoffset stroke-linecap stroke-linejoin stroke-miterlimit stroke-opacity "
    "stroke-width tab-size table-layout text-align-last text-combine-upright text-decoration-skip-ink "
    "text-decoration-thickness text-emphasis text-emphasis-color text-emphasis-position text-emphasis-style "
    "text-orientation text-rendering text-underline-offset text-underline-position text-wrap-style touch-action "
    "transform-box transform-style transition transition-behavior transition-delay transition-duration "
    "transition-property transition-timing-function visibility widows will-change z-index";

// Ends with its hyphen, so that cutting off its length leaves the bare name.
constexpr std::string_view kPrefix = "-webkit-";
// A subset of the inert names: "-webkit-filter" is accepted, "-webkit-z-index" is not. Prefixed
// names of properties that do set something, such as "-webkit-transform", are not needed here
// because find_property has them as aliases.
constexpr std::string_view kPrefixedInertProperties =
    "align-content align-self animation animation-delay animation-direction animation-duration animation-fill-mode "
    "animation-iteration-count animation-name animation-play-state animation-timing-function appearance "
    "backface-visibility filter flex flex-basis flex-grow flex-shrink order perspective perspective-origin "
    "transform-style transition transition-delay transition-duration transition-property transition-timing-function";

}  // namespace

// The tests are alternatives, so a name needs to be in one place only. A property that moves into
// the table of find_property is still recognised once it is gone from kInertProperties, but its
// prefixed form then has to be an alias there as well.
bool is_property_name(std::string_view name) {
  // find_keyword gives a position, and its presence is what counts: "accent-color" is at 0 and
  // still a match.
  if (is_custom_property_name(name) || find_property(name) || find_keyword(kInertProperties, name)) return true;
  // For "-WEBKIT-Flex" the prefix matches in any case, and the remaining "Flex" is looked up by
  // itself. One prefix is removed and no more, so "-webkit--webkit-flex" fails.
  return starts_with_ignoring_ascii_case(name, kPrefix) &&
         find_keyword(kPrefixedInertProperties, name.substr(kPrefix.size()));
}

}  // namespace vesk::css
