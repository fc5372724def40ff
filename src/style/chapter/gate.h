// The gate that all of a publication's CSS passes on its way to the engine. It refuses two things: a backslash outside
// comments, and a declaration of one of the engine's own custom properties.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "source/source_tree.h"
#include "style/chapter/rejection.h"

namespace vesk::style {

// What the gate found in a text. Findings of separate texts add up, so that each sheet is screened only once, however
// many others import it.
class Screening {
 public:
  Screening() = default;
  explicit Screening(std::string_view css);

  // Takes in the findings of a text that follows this one.
  void append(const Screening& next);

  std::expected<void, CascaderSourceRejection> verdict(std::size_t source_index) const;

 private:
  bool has_backslash_ = false;
  // The inventory ends at the first thing that it does not support or cannot follow, and only that is judged.
  bool inventory_ended_ = false;
  std::optional<std::string> internal_property_;
};

// Screens every `style` attribute of a chapter.
std::expected<void, CascaderSourceRejection> validate_cascader_source_arena(const source::SourceArena& arena);

}  // namespace vesk::style
