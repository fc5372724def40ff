/*
 * Flattens a node tree to plain text, descending into inline elements and treating the edges of
 * each block as a pending word break.
 */
#include "runtime/footnotes/footnote_text.h"

#include <string_view>

#include "base/white_space.h"

namespace vesk::runtime {
namespace {

using publication::DocumentNode;

class TextCollector {
 public:
  void append(std::span<const DocumentNode> nodes) {
    for (const DocumentNode& node : nodes) {
      if (const auto* block = node.block()) {
        separate_ = true;
        // A block is collected and trimmed on its own: "a", a block " b " and "c" give "a b c".
        append(collect_text(block->children));
        separate_ = true;
      } else if (const auto* element = node.element()) {
        append(element->children);
      } else if (const auto* run = node.text()) {
        append(run->text);
      }
    }
  }

  [[nodiscard]] std::string_view text() const { return trim(text_); }

 private:
  void append(std::string_view text) {
    if (separate_) {
      text = trim_start(text);
      // White space alone leaves the break pending, so adjoining blocks yield one space, not
      // several.
      if (text.empty()) return;
      if (!text_.ends_with(' ')) text_ += ' ';
      separate_ = false;
    }
    text_ += text;
  }

  std::string text_;
  bool separate_ = false;  // the edge of a block lies before the next word
};

}  // namespace

std::string collect_text(std::span<const DocumentNode> nodes) {
  TextCollector collector;
  collector.append(nodes);
  return std::string(collector.text());
}

}  // namespace vesk::runtime
