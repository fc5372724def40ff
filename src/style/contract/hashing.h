// Feeds style values to Abseil's hasher, field by field. A field left out here costs collisions in the tables, and
// lets two chapters that differ only in it share cached layouts, so every field of every record belongs here.
#pragma once

#include <optional>
#include <utility>
#include <variant>

#include <absl/hash/hash.h>

#include "style/contract/inline_style.h"
#include "style/contract/layout_style.h"

namespace vesk::style {

// Abseil may be built with an optional and a variant of its own, and then hashes only those.
#ifndef ABSL_USES_STD_OPTIONAL
template <class H, class T>
H AbslHashValue(H h, const std::optional<T>& v) {
  // The flag marks presence, so an absent value still adds something to the hash. The state is
  // moved in and returned, as in the other overloads, because Abseil's hash state cannot be
  // copied.
  return v ? H::combine(std::move(h), *v, true) : H::combine(std::move(h), false);
}
#endif

template <class H>
H AbslHashValue(H h, const FontFamily& v) {
  // The syntax counts because equality compares it too: the same name written in quotes and as
  // identifiers makes two different families. The `std::get` below relies on there being just two
  // alternatives; with a third it could throw.
  if (const auto* named = std::get_if<NamedFontFamily>(&v)) return H::combine(std::move(h), named->name, named->syntax);
  return H::combine(std::move(h), std::get<GenericFontFamily>(v));
}

template <class H, class T>
H AbslHashValue(H h, const SharedList<T>& v) {
  // `T` is deduced through the public base class, so this one overload also serves the types
  // derived from the list, such as `FontFamilies`, `ResolvedUrl`, `TransformList` and
  // `LanguageTag`. Only the number that the list reports is mixed in.
  return H::combine(std::move(h), v.hash());
}

template <class H, class T>
H AbslHashValue(H h, const PhysicalSides<T>& v) {
  // The order counts: sides of 1, 2, 3, 4 and of 2, 1, 3, 4 feed the hasher differently. `T` must
  // be hashable itself.
  return H::combine(std::move(h), v.top, v.right, v.bottom, v.left);
}

template <class H>
H AbslHashValue(H h, const LengthPercentage& v) {
  // Both amounts go in whatever the kind, which also covers a sum of a length and a percentage.
  return H::combine(std::move(h), v.kind(), v.length(), v.percentage());
}

template <class H>
H AbslHashValue(H h, const NonNegativeLengthPercentage& v) {
  return H::combine(std::move(h), v.value);
}

template <class H>
H AbslHashValue(H h, const LengthPercentageOrAuto& v) {
  return H::combine(std::move(h), v.value);
}

template <class H>
H AbslHashValue(H h, const PreferredSize& v) {
  // The argument counts for the keyword kinds as well, although `debug_form` leaves it out there.
  // Two sizes that print alike can therefore hash differently.
  return H::combine(std::move(h), v.kind, v.argument);
}

template <class H>
H AbslHashValue(H h, const MinimumHeight& v) {
  // Length and percentage both go in, including the one that the kind does not select.
  return H::combine(std::move(h), v.kind, v.length, v.percentage);
}

template <class H>
H AbslHashValue(H h, const MaximumHeight& v) {
  return H::combine(std::move(h), v.kind, v.length, v.percentage);
}

template <class H>
H AbslHashValue(H h, const ColorNoneFlags& v) {
  return H::combine(std::move(h), v.component_0, v.component_1, v.component_2, v.alpha);
}

template <class H>
H AbslHashValue(H h, const AbsoluteColor& v) {
  // The colour is hashed as written, not as painted, so the same three numbers in `Srgb` and in
  // `DisplayP3` are told apart. The flags are needed because a `none` component is zero: without
  // them, `none` and a written 0 would give the same hash.
  return H::combine(std::move(h), v.space(), v.components(), v.alpha(), v.none());
}

template <class H>
H AbslHashValue(H h, const ComputedColor& v) {
  // For `currentcolor` only the absence is hashed. The colour it resolves to enters the hash of a
  // full inline record through `InlinePaintStyle::color`.
  return H::combine(std::move(h), v.absolute);
}

template <class H>
H AbslHashValue(H h, const FontSlant& v) {
  // `Normal` and `Italic` both come without an angle, so the kind alone separates them.
  return H::combine(std::move(h), v.kind, v.angle);
}

template <class H>
H AbslHashValue(H h, const LineHeight& v) {
  // The kind separates `number(1.5)` from `px(1.5)`, whose amounts are equal.
  return H::combine(std::move(h), v.kind, v.amount);
}

template <class H>
H AbslHashValue(H h, const BorderEdge& v) {
  // Style and colour count even at zero width, so two invisible edges of different colours hash
  // differently.
  return H::combine(std::move(h), v.width, v.style, v.color);
}

template <class H>
H AbslHashValue(H h, const CornerRadius& v) {
  return H::combine(std::move(h), v.horizontal, v.vertical);
}

template <class H>
H AbslHashValue(H h, const BorderRadius& v) {
  return H::combine(std::move(h), v.top_left, v.top_right, v.bottom_right, v.bottom_left);
}

template <class H>
H AbslHashValue(H h, const BackgroundImage& v) {
  // Size and position have no overload of their own, so their members are spelled out. A member
  // added to either has to be added here.
  return H::combine(std::move(h), v.url, v.repeat, v.size.kind, v.size.width, v.size.height, v.position.x,
                    v.position.y);
}

template <class H>
H AbslHashValue(H h, const EnclosingDecoration& v) {
  return H::combine(std::move(h), v.lines.underline, v.lines.overline, v.lines.line_through, v.color);
}

template <class H>
H AbslHashValue(H h, const TextDecoration& v) {
  // `enclosing` is a plain vector, which Abseil hashes element by element in order, so the nesting
  // of the decorations counts.
  return H::combine(std::move(h), v.lines.underline, v.lines.overline, v.lines.line_through, v.lines.blink, v.color,
                    v.style, v.enclosing);
}

template <class H>
H AbslHashValue(H h, const TextShadow& v) {
  return H::combine(std::move(h), v.color, v.offset_x, v.offset_y, v.blur);
}

template <class H>
H AbslHashValue(H h, const BoxShadow& v) {
  // `inset` separates an inner shadow from an outer one with the same colour and measures.
  return H::combine(std::move(h), v.color, v.offset_x, v.offset_y, v.blur, v.spread, v.inset);
}

template <class H>
H AbslHashValue(H h, const InlineFontStyle& v) {
  // The flags go in beside the values they describe: two elements with the same line height hash
  // differently if only one of them declares it itself.
  return H::combine(std::move(h), v.families, v.family_is_system_font, v.family_is_initial, v.size, v.weight, v.slant,
                    v.line_height, v.line_height_declared);
}

template <class H>
H AbslHashValue(H h, const InlineTextStyle& v) {
  return H::combine(std::move(h), v.text_align, v.text_justify, v.text_transform, v.full_width, v.full_size_kana,
                    v.white_space_collapse, v.text_wrap_mode, v.word_break, v.line_break, v.overflow_wrap,
                    v.letter_spacing, v.word_spacing, v.text_indent, v.text_indent_hanging, v.text_indent_each_line,
                    v.ruby_align, v.language);
}

template <class H>
H AbslHashValue(H h, const InlineFragmentStyle& v) {
  // The baseline shift is taken apart here for want of an overload of its own; its kind separates
  // `Sub` from `Super`, which both leave the offset at 0px.
  return H::combine(std::move(h), v.margin, v.padding, v.border, v.border_radius, v.alignment_baseline,
                    v.baseline_source, v.baseline_shift.kind, v.baseline_shift.offset);
}

template <class H>
H AbslHashValue(H h, const InlinePaintStyle& v) {
  return H::combine(std::move(h), v.color, v.opacity, v.background_color, v.background_image, v.transform,
                    v.text_decoration, v.text_shadows, v.box_shadows);
}

template <class H>
H AbslHashValue(H h, const InlineFormattingStyle& v) {
  // The nested records go through their overloads above, so a field added to one of them belongs
  // there and not here.
  return H::combine(std::move(h), v.font, v.text, v.direction, v.unicode_bidi, v.writing_mode, v.fragment, v.paint);
}

template <class H>
H AbslHashValue(H h, const LayoutStyle& v) {
  // `display` and `border_spacing` are taken apart member by member, so a member added to either
  // must be listed here. The other fields need a hash of their own, from an overload above or from
  // Abseil.
  return H::combine(std::move(h), v.display.outside, v.display.inside, v.display.is_list_item, v.margin, v.padding,
                    v.box_sizing, v.justify_content, v.align_items, v.break_before, v.break_after, v.width, v.height,
                    v.max_width, v.min_height, v.max_height, v.clear, v.float_side, v.overflow, v.list_style_type,
                    v.position, v.inset, v.cell_vertical_align, v.border_spacing.horizontal, v.border_spacing.vertical,
                    v.border_collapse, v.object_fit, v.caption_side, v.legacy_alignment, v.direction);
}

}  // namespace vesk::style
