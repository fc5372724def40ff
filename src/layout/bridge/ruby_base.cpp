/*
 * Flattens an annotation's nested markup into one string in document order, and separately tidies
 * the white space of such a string.
 */
#include "layout/bridge/ruby_base.h"

#include "base/ascii.h"
#include "base/white_space.h"

namespace vesk::layout {

std::string annotation_text(const publication::ElementNode& annotation) {
  std::string text;
  for (const publication::DocumentNode& child : annotation.children) {
    if (child.text()) text += child.text()->text;
    if (child.element()) text += annotation_text(*child.element());
  }
  return text;
}

std::string collapse_annotation_text(std::string_view text) {
  std::string collapsed;
  for (const std::string_view word : split_ascii_whitespace(text)) {
    // Added only between words, so white space alone gives an empty string.
    if (!collapsed.empty()) collapsed += ' ';
    collapsed += word;
  }
  return collapsed;
}

}  // namespace vesk::layout
