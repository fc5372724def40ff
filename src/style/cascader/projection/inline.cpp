/*
 * Walks the elements of a document and fills a table with one inline style for each node whose
 * values can be expressed. Elements that share a computed style and a language share one record,
 * so the conversion runs once for each such pair. `InlineProjector` builds a record from font,
 * text, fragment and paint parts, which report to one `Checker`, and keeps caches that outlive a
 * single style. The language is added after projection, just before the record is interned.
 */
#include "style/cascader/projection/inline.h"

#include <cmath>
#include <limits>
#include <span>
#include <utility>

#include <absl/container/flat_hash_map.h>

#include "base/result.h"
#include "style/cascader/break_properties.h"
#include "style/cascader/projection/keywords.h"
#include "style/cascader/projection/line_frame.h"
#include "style/cascader/projection/paint.h"

namespace vesk::style::projection {
namespace {

// Weights and slants are kept in fixed steps, so that values which no font could tell apart make one style.
constexpr float kWeightSteps = 64;
// A power of two, like the weight steps, so dividing the rounded number by it adds no further
// rounding error in a float.
constexpr float kSlantStepsPerDegree = 256;

// With 64 steps, a weight of 400.004 gives 25600.256, rounds to 25600 and comes back as 400, so it
// shares a record with a plain 400.
float in_steps(float value, float steps) { return std::round(value * steps) / steps; }

FontFamily font_family(const css::FontFamily& family) {
  using Kind = css::FontFamily::Kind;
  if (family.kind == Kind::Generic) return keyword(family.generic);
  // The syntax is kept beside the name, so a quoted "serif" remains a named family and is not
  // confused with the generic one.
  return NamedFontFamily{family.name,
                         family.kind == Kind::Quoted ? FamilyNameSyntax::Quoted : FamilyNameSyntax::Identifiers};
}

std::optional<FontFamilies> project_font_families(std::span<const css::FontFamily> computed) {
  std::vector<FontFamily> families;
  for (const css::FontFamily& family : computed) families.push_back(font_family(family));
  // The list has a checker of its own because its result is cached for other styles too. An absent
  // list reaches the element's checker through `check.value` in `project_font`.
  Checker check;
  return check.accept(check.value(FontFamilies::make(std::move(families))));
}

FontSlant font_slant(const css::FontStyle& style, Checker& check) {
  if (style.kind == css::FontStyle::Kind::Italic) return FontSlant::italic();
  const float degrees = in_steps(style.oblique_degrees, kSlantStepsPerDegree);
  // Tested after rounding, so an oblique angle under 1/512 of a degree is upright: 0.001 times 256
  // is 0.256, which rounds to 0.
  if (style.kind == css::FontStyle::Kind::Normal || degrees == 0) return {};
  const auto angle = FontObliqueAngle::make(degrees);
  check.require(angle.has_value());
  // The upright slant is just a placeholder when the angle is refused, as `require` has already
  // cost the element its record.
  return angle ? FontSlant::oblique(*angle) : FontSlant();
}

LineHeight line_height(const css::LineHeight& computed, Checker& check) {
  if (computed.kind == css::LineHeight::Kind::Normal) return {};
  // A bare number goes through the same check as a length, though it is a multiplier of the font
  // size. The kind is restored on the next line, so 1.5 stays a number and does not become 1.5 px.
  const float amount = check.non_negative_px(computed.value).value();
  return computed.kind == css::LineHeight::Kind::Number ? LineHeight::number(amount) : LineHeight::px(amount);
}

// `word-break: break-word` is split over two fields: the keyword conversion makes it a normal word
// break, and `overflow_wrap` becomes `Anywhere`, whatever the element's own `overflow-wrap` says.
// The language is left unset here, for `project_inline` to fill in.
InlineTextStyle project_text(const css::ComputedStyle& style, Checker& check) {
  return {
      .text_align = keyword(style.text_align),
      .text_justify = keyword(style.text_justify),
      .text_transform = keyword(style.text_transform.text_case),
      .full_width = style.text_transform.full_width,
      .full_size_kana = style.text_transform.full_size_kana,
      .white_space_collapse = keyword(style.white_space_collapse),
      .text_wrap_mode = keyword(style.text_wrap_mode),
      .word_break = keyword(style.word_break),
      .line_break = keyword(style.line_break),
      .overflow_wrap =
          style.word_break == css::WordBreak::BreakWord ? OverflowWrap::Anywhere : keyword(style.overflow_wrap),
      .letter_spacing = check.length(style.letter_spacing),
      .word_spacing = check.length(style.word_spacing),
      .text_indent = check.length(style.text_indent.amount),
      .text_indent_hanging = style.text_indent.hanging,
      .text_indent_each_line = style.text_indent.each_line,
      .ruby_align = break_properties::project_ruby_align(style),
  };
}

InlineFragmentStyle project_fragment(const css::ComputedStyle& style, Checker& check) {
  const auto edge = [&](float width, css::BorderStyle line, const css::Color& color) {
    // CSS gives a border of style `none` or `hidden` no width, so a 3 px border that is hidden is
    // recorded as 0 px, with its style and colour kept.
    const bool is_drawn = line != css::BorderStyle::None && line != css::BorderStyle::Hidden;
    return BorderEdge{check.px(is_drawn ? width : 0), keyword(line), check.computed_color(color)};
  };
  const auto corner = [&](const css::CornerRadius& radius) {
    return CornerRadius{check.length(radius.horizontal), check.length(radius.vertical)};
  };
  // Sides run clockwise from the top and corners clockwise from the top left. The lists are
  // positional, so a swapped entry would still compile.
  return {
      .margin = check.margin(style),
      .padding = check.padding(style),
      .border = {edge(style.border_top_width, style.border_top_style, style.border_top_color),
                 edge(style.border_right_width, style.border_right_style, style.border_right_color),
                 edge(style.border_bottom_width, style.border_bottom_style, style.border_bottom_color),
                 edge(style.border_left_width, style.border_left_style, style.border_left_color)},
      .border_radius = {corner(style.border_top_left_radius), corner(style.border_top_right_radius),
                        corner(style.border_bottom_right_radius), corner(style.border_bottom_left_radius)},
      .alignment_baseline = keyword(style.alignment_baseline),
      .baseline_source = keyword(style.baseline_source),
      .baseline_shift = {keyword(style.baseline_shift.kind), check.length(style.baseline_shift.offset)},
  };
}

// One projector serves the whole document, since its caches save work only if they last from one
// style to the next.
class InlineProjector {
 public:
  std::optional<InlineFormattingStyle> project(const css::ComputedStyle& style) {
    // A new checker for each style keeps one style's refusal from spoiling the next. The whole
    // record is built before `accept` runs, so a refusal in any field is seen, the last included.
    Checker check;
    return check.accept(InlineFormattingStyle{
        .font = project_font(style, check),
        .text = project_text(style, check),
        .direction = keyword(style.direction),
        .unicode_bidi = keyword(style.unicode_bidi),
        .writing_mode = keyword(style.writing_mode),
        .fragment = project_fragment(style, check),
        .paint = paint_.project(style, check),
    });
  }

 private:
  InlineFontStyle project_font(const css::ComputedStyle& style, Checker& check) {
    return {
        .families = check.value(families_.get_or_project_first(style.font_family.list, project_font_families)),
        .family_is_system_font = style.font_family.is_system_font,
        .family_is_initial = style.font_family.is_initial,
        .size = check.px(style.font_size),
        .weight = check.value(FontWeight::make(in_steps(style.font_weight, kWeightSteps))),
        .slant = font_slant(style.font_style, check),
        .line_height = line_height(style.line_height, check),
        .line_height_declared = style.declares("line-height"),
    };
  }

  PayloadCache<FontFamilies> families_;
  PaintProjector paint_;
};

}  // namespace

StyleTableResult<InlineStyleTable> project_inline(const DomStorage& dom, const css::DocumentStyles& styles,
                                                  PageFrame page) {
  // Stands for an element without a language in the key, so no real language index may equal it.
  constexpr auto kNoLanguage = std::numeric_limits<std::uint32_t>::max();
  InlineStyleTable table(dom.node_count());
  InlineProjector projector;
  // The language is part of the key because it ends up in the record: two elements with one style
  // but different languages need two records. An entry without an id marks a pair that was
  // refused.
  absl::flat_hash_map<std::pair<const css::ComputedStyle*, std::uint32_t>, std::optional<StyleId>> ids;
  for (css::ElementIndex element = 0; element < dom.elements().size(); ++element) {
    const css::ComputedStyle* style = styles.style(element);
    if (!style) continue;
    const auto [node, language] = dom.elements()[element];
    // `try_emplace` leaves an existing entry alone and gives a new pair an empty id.
    const auto [entry, is_new] = ids.try_emplace({style, language.value_or(kNoLanguage)});
    // Three cases follow: a known id is assigned, a new pair is projected, and a pair seen before
    // without an id was refused and is skipped without a second attempt.
    if (entry->second) {
      VESK_CHECK(table.assign(node.index, *entry->second));
    } else if (is_new) {
      // The key stays the original style's address even when a turned copy is projected. That is
      // sound because `page` is the same for the whole call.
      auto record = page == PageFrame::Turned ? projector.project(in_line_frame(*style, ReplacedSize::Turned))
                                              : projector.project(*style);
      if (!record) continue;
      if (language) record->text.language = dom.language(*language);
      // `entry` is still valid here because nothing is inserted into `ids` after the lookup; an
      // insertion could rehash the map and invalidate it.
      VESK_ASSIGN(entry->second, table.intern_for_node(node.index, *std::move(record)));
    }
  }
  return table;
}

}  // namespace vesk::style::projection
