/*
 * Writes debugging lines about line layout to standard error. The switches are read from the
 * environment into a plain value, and the trace functions do not consult them: the caller tests
 * the switch first, as the ruby code does before tracing a plan. Each function formats its values
 * and hands them to one shared writer.
 */
#include "layout/inline/traces.h"

#include <cstdio>
#include <cstdlib>

#include <fmt/core.h>

#include "base/debug_form.h"
#include "base/number.h"
#include "base/utf8.h"

namespace vesk::layout {
namespace {

// Being present is enough: a variable set to an empty value or to 0 also turns its trace on.
bool is_set(const char* variable) { return std::getenv(variable) != nullptr; }

// One write, so that the lines of several sessions do not mix. A trace that cannot be written is no reason to stop.
template <typename... Values>
void write_line(fmt::format_string<Values...> format, Values&&... values) {
  const std::string line = fmt::format(format, std::forward<Values>(values)...) + '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

std::string character_form(char32_t c) {
  // Both quote marks are handled here because they need different escapes between single quotes
  // than between double ones. Other characters are quoted first and then have their outer quotes
  // swapped, so "a" becomes 'a'.
  if (c == '"') return R"('"')";
  if (c == '\'') return R"('\'')";
  std::string form = quoted(to_utf8(c));
  form.front() = form.back() = '\'';
  return form;
}

}  // namespace

InlineTraces InlineTraces::from_environment() {
  return {.lines = is_set("VESK_LINE_DEBUG"),
          .line_ends = is_set("VESK_BRK_DEBUG"),
          .justification = is_set("VESK_JUST_DEBUG")};
}

void trace_plan(std::string_view text, const JustifyPlan& plan) {
  std::string counts;
  for (const JustifyPlan::Opportunity& opportunity : plan.opportunities) {
    // Positions are byte offsets into the text passed in, which for a ruby base is the base's own
    // text. One at the very end has no character and is shown as a space; one beyond it would make
    // substr throw.
    const char32_t c = first_char(text.substr(opportunity.position)).value_or(' ');
    counts += fmt::format("{}({}, {})", counts.empty() ? "" : ", ", character_form(c), opportunity.count);
  }
  write_line("[plan] '{}' slack={} total={} share={} counts=[{}]", plan.text.of(text), shortest_decimal(plan.slack),
             plan.total, shortest_decimal(plan.share()), counts);
}

void trace_justification(std::string_view line_text, const tessel::LineData& line, float width, float indent,
                         const std::optional<JustifyPlan>& plan) {
  write_line("[just-debug] '{}' reason={} max={} indent={} advance={} trailing={} justified={}", line_text,
             tessel::debug_name(line.break_reason), shortest_decimal(width), shortest_decimal(indent),
             shortest_decimal(line.advance), shortest_decimal(line.trailing_whitespace), plan.has_value());
}

void trace_line_end(char32_t last, double shaped_advance, double nominal_advance) {
  // The delta is positive when shaping made the line narrower: 97.5 shaped against 100 nominal
  // gives 2.500000.
  write_line("[brk] last='{}' shaped={:.6f} base={:.6f} delta={:.6f}", to_utf8(last), shaped_advance, nominal_advance,
             nominal_advance - shaped_advance);
}

void trace_line(double baseline, double height, double max_rise, std::span<const std::string> misses) {
  write_line("[line-debug] contributions=None host_line=None baseline={} height={} max_rise={} misses={}",
             shortest_decimal(baseline), shortest_decimal(height), shortest_decimal(max_rise), debug_list(misses));
}

}  // namespace vesk::layout
