// What a `ruby` element holds before its next annotation: text with the markup flattened away, and the images between.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "layout/bridge/flow_item_source.h"

namespace vesk::layout {

class RubyBase {
 public:
  // An item has one source path, so of the nodes that make a text only the first with something to show is addressed.
  struct Text {
    std::string text;
    const publication::TextNode* node = nullptr;
    SourceTextRange range_in_node{};
  };
  using Part = std::variant<Text, const publication::ImageNode*>;

  void append(const publication::DocumentNode& node);

  std::span<const Part> parts() const { return parts_; }

  // The part that an annotation belongs over: the last text that is not blank.
  const Part* annotated_part() const { return annotated_part_ ? &parts_[*annotated_part_] : nullptr; }

 private:
  void append_text(const publication::TextNode& node);

  std::vector<Part> parts_;
  std::optional<std::size_t> annotated_part_;
};

// The text of an `rt` element with its markup flattened away.
std::string annotation_text(const publication::ElementNode& annotation);

// Without white space at its ends, and with one space for each run of it inside.
std::string collapse_annotation_text(std::string_view text);

}  // namespace vesk::layout
