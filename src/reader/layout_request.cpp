/*
 * Turns the host's layout request into the engine's layout config. `validate` stops at the first
 * bad value with an `InvalidLayout` error that says what is wrong, so the arithmetic after it
 * works on finite numbers within bounds. `layout_config` then decides between one and two pages,
 * derives the page width and checks once more that each page keeps room for content.
 */
#include "reader/layout_request.h"

#include <cmath>

#include <fmt/core.h>

#include "base/debug_form.h"
#include "base/number.h"
#include "base/result.h"
#include "css/values/font.h"

namespace vesk::reader {
namespace {

// Layout and styling compute in single precision, so a value is judged as it arrives there: one that becomes zero there
// is not positive. Lengths beyond the largest one keep whole pixels there, and no screen comes near it.
constexpr double kMaxLength = 16'777'216;

// A value of 1e-60 is above zero as a double but becomes 0 as a float, so it is refused.
bool is_positive(double value) { return std::isfinite(value) && static_cast<float>(value) > 0; }
// Zero is allowed here, so a value that shrinks to zero in single precision does no harm.
bool is_non_negative(double value) { return std::isfinite(value) && value >= 0; }

std::unexpected<ReaderError> invalid_layout(std::string message) {
  return reader_error(ReaderErrorKind::InvalidLayout, std::move(message));
}

std::unexpected<ReaderError> invalid_value(std::string_view name, std::string_view rule, double value) {
  return invalid_layout(fmt::format("{} must be finite and {}, got {}", name, rule, shortest_decimal(value)));
}

ReaderResult<void> require_length(std::string_view name, double value) {
  // The limit itself passes. Callers have ruled out NaN and infinity before.
  if (value <= kMaxLength) return {};
  return invalid_layout(
      fmt::format("{} must be at most {}, got {}", name, shortest_decimal(kMaxLength), shortest_decimal(value)));
}

ReaderResult<void> validate(const ReaderLayout& layout) {
  using Field = std::pair<std::string_view, double>;
  if (!is_positive(layout.render_ratio)) return invalid_value("render ratio", "positive", layout.render_ratio);
  for (const auto& [name, value] :
       {Field{"viewportWidth", layout.viewport_width}, Field{"viewportHeight", layout.viewport_height},
        Field{"rootFontSize", layout.root_font_size}}) {
    // Comes before the length check, so a NaN is reported as not finite rather than as too long.
    if (!is_positive(value)) return invalid_value(name, "greater than zero", value);
    VESK_CHECK(require_length(name, value));
  }
  for (const auto& [name, value] : {Field{"marginTop", layout.margin_top}, Field{"marginRight", layout.margin_right},
                                    Field{"marginBottom", layout.margin_bottom},
                                    Field{"marginLeft", layout.margin_left}, Field{"spreadGap", layout.spread_gap}}) {
    if (!is_non_negative(value)) return invalid_value(name, "non-negative", value);
    VESK_CHECK(require_length(name, value));
  }
  // Equality is refused too: in a viewport 800 high, margins of 400 and 400 leave nothing, while
  // 400 and 399 leave 1.
  if (layout.margin_top + layout.margin_bottom >= layout.viewport_height ||
      layout.margin_right + layout.margin_left >= layout.viewport_width) {
    return invalid_layout("margins must leave a positive content box");
  }
  if (layout.line_height_override && !is_non_negative(*layout.line_height_override)) {
    return invalid_layout("lineHeightOverride must be finite and non-negative");
  }
  if (layout.line_height_override) VESK_CHECK(require_length("lineHeightOverride", *layout.line_height_override));
  // Only a list that styling can read: otherwise every chapter would be refused for the host's mistake.
  if (layout.font_family_override && !css::canonical_font_families(*layout.font_family_override)) {
    return invalid_layout(
        fmt::format("fontFamilyOverride must be a CSS font-family list, got {}", quoted(*layout.font_family_override)));
  }
  return {};
}

// Without an override the force flag stays unset rather than false.
std::optional<bool> forced_if(bool overridden) { return overridden ? std::optional(true) : std::nullopt; }

}  // namespace

ReaderResult<runtime::LayoutConfig> layout_config(const ReaderLayout& layout) {
  VESK_CHECK(validate(layout));
  // A double spread at 1200 by 800 gets two pages, and so does a square viewport. At 800 by 1200
  // it falls back to a single page, and the config records the mode in use, not the one asked for.
  const bool two_pages =
      layout.spread_mode == ReaderSpreadMode::Double && layout.viewport_width >= layout.viewport_height;
  // Two pages split what the gap leaves: a viewport 1200 wide with a gap of 40 gives pages of 580.
  runtime::LayoutConfig config{
      .viewport_width = layout.viewport_width,
      .viewport_height = layout.viewport_height,
      .page_width = two_pages ? (layout.viewport_width - layout.spread_gap) * 0.5 : layout.viewport_width,
      .page_height = layout.viewport_height,
      .margin_top = layout.margin_top,
      .margin_right = layout.margin_right,
      .margin_bottom = layout.margin_bottom,
      .margin_left = layout.margin_left,
      .spread_mode = two_pages ? ReaderSpreadMode::Double : ReaderSpreadMode::Single,
      .first_page_alone = layout.first_page_alone,
      .spread_gap = layout.spread_gap,
      .root_font_size = layout.root_font_size,
      .line_height_override = layout.line_height_override,
      .line_height_force = forced_if(layout.line_height_override.has_value()),
      .font_family_override = layout.font_family_override,
      .font_family_force = forced_if(layout.font_family_override.has_value()),
  };
  // The margins are weighed against the viewport above, but a page of a spread is narrower than that.
  if (!config.content_box().has_area()) {
    // Side margins of 300 each pass against a viewport of 1200, but not on a page of 580. A gap
    // wider than the viewport makes the page width negative and ends here as well.
    return invalid_layout("margins and spreadGap must leave a positive content box on each page");
  }
  return config;
}

}  // namespace vesk::reader
