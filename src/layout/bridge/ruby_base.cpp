#include "layout/bridge/ruby_base.h"

#include "base/ascii.h"
#include "base/utf16.h"
#include "base/white_space.h"

namespace vesk::layout {

void RubyBase::append(const publication::DocumentNode& node) {
  if (const auto* text = node.text()) {
    append_text(*text);
  } else if (const auto* image = node.image()) {
    parts_.emplace_back(image);
  } else {
    for (const publication::DocumentNode& child : node.element()->children) append(child);
  }
}

void RubyBase::append_text(const publication::TextNode& node) {
  if (parts_.empty() || !std::holds_alternative<Text>(parts_.back())) parts_.emplace_back(Text{});
  const std::size_t index = parts_.size() - 1;
  Text& part = std::get<Text>(parts_.back());

  const bool first_to_show = annotated_part_ != index && !is_blank(node.text);
  if (first_to_show) annotated_part_ = index;
  if (first_to_show || !part.node) {
    part.node = &node;
    part.range_in_node = {static_cast<std::uint32_t>(utf16_length(part.text)), 0,
                          static_cast<std::uint32_t>(utf16_length(node.text))};
  }
  part.text += node.text;
}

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
    if (!collapsed.empty()) collapsed += ' ';
    collapsed += word;
  }
  return collapsed;
}

}  // namespace vesk::layout
