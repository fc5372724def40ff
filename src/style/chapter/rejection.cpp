#include "style/chapter/rejection.h"

#include <fmt/format.h>

#include "base/debug_form.h"
#include "base/overloaded.h"

namespace vesk::style {

std::string debug_form(const CascaderSourceRejection& rejection) {
  using Rejection = CascaderSourceRejection;
  const auto form = [&](std::string_view name, std::string_view fields) {
    return fmt::format("{} {{ source_index: {}{} }}", name, rejection.source_index, fields);
  };
  constexpr std::string_view kFirstIssue = ", issue_index: 0";
  return match(
      rejection.reason, [&](Rejection::SelectionIssue) { return form("SelectionIssue", kFirstIssue); },
      [&](Rejection::MediaEnvironmentIssue) { return form("MediaEnvironmentIssue", kFirstIssue); },
      [&](const Rejection::ExternalStylesheetMissing& missing) {
        return form("ExternalStylesheetMissing", ", resolved_href: " + quoted(missing.resolved_href));
      },
      [&](const Rejection::ExternalStylesheetAmbiguous& ambiguous) {
        return form("ExternalStylesheetAmbiguous", fmt::format(", resolved_href: {}, matches: {}",
                                                               quoted(ambiguous.resolved_href), ambiguous.matches));
      },
      [&](Rejection::BackslashEscape) { return form("BackslashEscape", ""); },
      [&](const Rejection::UnsupportedProperty& property) {
        return form("UnsupportedProperty", ", name: " + quoted(property.name));
      });
}

}  // namespace vesk::style
