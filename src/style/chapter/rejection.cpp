/*
 * Renders a rejection in two ways: a structural form with the source index and fields, and a plain
 * clause that says what is wrong. Both choose their text by the alternative that `reason` holds,
 * so a new alternative needs a branch in each. The clause leaves out the source index and, where
 * the reason carries an href, names the sheet by it.
 */
#include "style/chapter/rejection.h"

#include <fmt/format.h>

#include "base/debug_form.h"
#include "base/overloaded.h"

namespace vesk::style {

std::string debug_form(const CascaderSourceRejection& rejection) {
  using Rejection = CascaderSourceRejection;
  // `fields` brings its own leading comma, so it can be empty: with index 3, a backslash gives
  // `BackslashEscape { source_index: 3 }`.
  const auto form = [&](std::string_view name, std::string_view fields) {
    return fmt::format("{} {{ source_index: {}{} }}", name, rejection.source_index, fields);
  };
  // Both issue kinds print index 0 whatever issue they hold; the text of the issue appears only in
  // `describe`.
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

std::string describe(const CascaderSourceRejection& rejection) {
  using Rejection = CascaderSourceRejection;
  // An empty href marks a sheet that has no file of its own, so there is no name to quote.
  const auto sheet = [](const std::string& href) {
    return href.empty() ? std::string("a style element") : "the style sheet " + quoted(href);
  };
  return match(
      rejection.reason,
      [&](const Rejection::SelectionIssue& issue) {
        // The issue's text completes the sentence, so it has to read on from the word "its", with
        // a noun and a verb.
        return fmt::format("{} is not applied, because its {}", sheet(issue.sheet), issue.issue);
      },
      [&](const Rejection::MediaEnvironmentIssue& issue) {
        return fmt::format("{} is not applied, because its {}", sheet(issue.sheet), issue.issue);
      },
      [&](const Rejection::ExternalStylesheetMissing& missing) {
        return fmt::format("the style sheet {} is not in the book", quoted(missing.resolved_href));
      },
      [&](const Rejection::ExternalStylesheetAmbiguous& ambiguous) {
        return fmt::format("{} files of the book are named {}, and their texts differ", ambiguous.matches,
                           quoted(ambiguous.resolved_href));
      },
      [&](Rejection::BackslashEscape) { return std::string("a backslash escape in CSS is not read"); },
      [&](const Rejection::UnsupportedProperty& property) {
        return fmt::format("the property {} is the engine's own", quoted(property.name));
      });
}

}  // namespace vesk::style
