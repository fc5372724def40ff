// Why a chapter's style sheets, or one of its `style` attributes, are refused.
#pragma once

#include <cstddef>
#include <string>
#include <variant>

namespace vesk::style {

struct CascaderSourceRejection {
  // An alternate, scoped, disabled or non-CSS sheet. The sheet is a link's href, or empty for a `style` element.
  struct SelectionIssue {
    std::string sheet;
    std::string issue;
  };
  // A `media` attribute that the engine does not model.
  struct MediaEnvironmentIssue {
    std::string sheet;
    std::string issue;
  };
  struct ExternalStylesheetMissing {
    std::string resolved_href;
  };
  // Several resources have the linked path, and their texts differ.
  struct ExternalStylesheetAmbiguous {
    std::string resolved_href;
    std::size_t matches = 0;
  };
  struct BackslashEscape {};
  // The text declares one of the engine's own custom properties.
  struct UnsupportedProperty {
    std::string name;
  };

  using Reason = std::variant<SelectionIssue, MediaEnvironmentIssue, ExternalStylesheetMissing,
                              ExternalStylesheetAmbiguous, BackslashEscape, UnsupportedProperty>;

  std::size_t source_index = 0;  // A sheet's place among the chapter's author sheets, or the node of an attribute.
  Reason reason;
};

// As in `BackslashEscape { source_index: 2 }`.
std::string debug_form(const CascaderSourceRejection& rejection);
// In words, for a reader: as in `the alternate style sheet "s2.css" is not applied`.
std::string describe(const CascaderSourceRejection& rejection);

}  // namespace vesk::style
