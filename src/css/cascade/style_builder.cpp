/*
 * Builds a style in a fixed order: inherited longhands from the parent, declarations of custom
 * properties, the flow longhands, the other longhands, and last the custom properties that are
 * still unresolved. Values parsed ahead are assigned directly; deferred ones are parsed against
 * context_, which is refreshed from the partly built style_. Each deferred value therefore sees
 * the longhands applied before it, so the order of the longhand table decides what a relative
 * value is measured against.
 */
#include "css/cascade/style_builder.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/overloaded.h"
#include "css/cascade/property.h"
#include "css/cascade/variable_resolver.h"
#include "css/syntax/tokenizer.h"

namespace vesk::css {
namespace {

// An ordinary relative value such as "1px solid" is not charged to the budget: a style has only so many longhands.
constexpr std::size_t kOrdinaryValueLength = 64;

class StyleBuilder {
 public:
  StyleBuilder(const StyleInputs& inputs, CustomProperties& custom, Budget& budget)
      : inputs_(inputs), style_(inputs.initial), variables_(custom, context_, budget) {}

  ComputedStyle build() && {
    for (const Longhand& longhand : longhands()) {
      if (longhand.inheritance == Inheritance::Inherited) longhand.copy(style_, inputs_.parent);
    }
    const CascadedValues cascaded(inputs_.blocks);
    for (const Declaration* declaration : cascaded.custom_properties()) variables_.declare(*declaration);

    // The winners are picked with the writing mode and direction that the style starts with, which
    // this pass may change. They are picked again afterwards because logical sides depend on both:
    // in horizontal text, inline-start is the left in `ltr` and the right in `rtl`.
    apply(cascaded.longhands(style_.writing_mode, style_.direction), 0, kFlowLonghandCount);
    const CascadedValues::Longhands values = cascaded.longhands(style_.writing_mode, style_.direction);
    apply(values, kFlowLonghandCount, longhands().size());
    style_.declared_longhands = values.declared;

    // A custom property resolved only now may use `em`, so the context must show the final font
    // size.
    update_environment();
    variables_.resolve_remaining();
    return std::move(style_);
  }

 private:
  using Outcome = std::variant<WideKeyword, std::vector<Value>>;

  void apply(const CascadedValues::Longhands& values, std::size_t first, std::size_t end) {
    for (std::size_t id = first; id < end; ++id) {
      const CascadedValues::Winner& winner = values.winners[id];
      if (!winner.declaration) continue;
      const Longhand& longhand = longhands()[id];
      match(
          winner.declaration->value, [&](WideKeyword keyword) { apply_keyword(longhand, keyword); },
          [&](const std::vector<Value>& computed) { apply_value(longhand, computed[winner.target]); },
          [&](const DeferredValue&) { apply_deferred(longhand, winner); });
    }
  }

  // The style starts out with every longhand unset.
  void apply_keyword(const Longhand& longhand, WideKeyword keyword) {
    if (keyword == WideKeyword::Initial) longhand.copy(style_, inputs_.initial);
    if (keyword == WideKeyword::Inherit) longhand.copy(style_, inputs_.parent);
  }

  // An empty value resets even an inherited longhand: `font: menu` fills only the families, so the
  // weight becomes the initial one although the parent may be bold.
  void apply_value(const Longhand& longhand, const Value& value) {
    value.has_value() ? longhand.assign(style_, value) : longhand.copy(style_, inputs_.initial);
  }

  // Everything that a value can be relative to is inherited, so one parse serves all of a shorthand's reset longhands.
  void apply_deferred(const Longhand& longhand, const CascadedValues::Winner& winner) {
    // Resolving again lets an inherited longhand see those set earlier by the same shorthand.
    // Under a parent of 10px, `font: 2em/1.5em serif` gives a size of 20px; a line height applied
    // after it comes to 30px, where the kept outcome would say 15px.
    if (winner.declaration != last_deferred_ || longhand.inheritance == Inheritance::Inherited) {
      last_deferred_ = winner.declaration;
      last_outcome_ = resolve(*winner.declaration);
    }
    match(
        last_outcome_, [&](WideKeyword keyword) { apply_keyword(longhand, keyword); },
        [&](const std::vector<Value>& computed) { apply_value(longhand, computed[winner.target]); });
  }

  // A value that turns out to be invalid leaves its longhands unset (CSS Custom Properties Level 1 §3.1).
  Outcome resolve(const Declaration& declaration) {
    update_environment();
    const auto& deferred = std::get<DeferredValue>(declaration.value);
    const bool is_ordinary = !deferred.has_variables && deferred.text.size() <= kOrdinaryValueLength;
    const std::optional<std::string> text = is_ordinary ? deferred.text : variables_.substitute(deferred);
    if (!text) return WideKeyword::Unset;

    const TokenList tokens(*text);
    const TokenStream stream(tokens.tokens());
    // Substitution can yield such a keyword, as `var(--x, inherit)` does, and it then applies to
    // every longhand that the declaration wins.
    if (const std::optional<WideKeyword> keyword = parse_wide_keyword(stream)) return *keyword;
    // The context serves all declarations, so each parse needs the base of its own.
    context_.base = declaration.base.get();
    std::optional<std::vector<Value>> values = declaration.property->parse({stream, context_});
    if (!values) return WideKeyword::Unset;
    return std::move(*values);
  }

  // On the root, `rem` is the initial font size until the root's own is computed, and that one afterwards.
  void update_environment() {
    const ComputedStyle& root = inputs_.root ? *inputs_.root : style_;
    context_.environment = {.device = inputs_.device,
                            .font_size = style_.font_size,
                            .root_font_size = root.font_size,
                            .line_height = style_.line_height,
                            .root_line_height = root.line_height,
                            .font_weight = style_.font_weight,
                            .color = style_.color,
                            .text_align = style_.text_align,
                            .parent_direction = inputs_.parent.direction,
                            .is_vertical = style_.writing_mode != WritingMode::HorizontalTb};
  }

  const StyleInputs& inputs_;
  ComputedStyle style_;
  // Must stay declared before variables_, whose constructor is given it.
  ValueContext context_;
  VariableResolver variables_;
  // Null at first, which the declaration of a winner never is here, so last_outcome_ is not read
  // before resolve has set it.
  const Declaration* last_deferred_ = nullptr;
  Outcome last_outcome_;
};

}  // namespace

ComputedStyle build_style(const StyleInputs& inputs, CustomProperties& custom, Budget& budget) {
  return StyleBuilder(inputs, custom, budget).build();
}

}  // namespace vesk::css
