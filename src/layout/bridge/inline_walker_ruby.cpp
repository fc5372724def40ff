// A `ruby` element is read as HTML pairs its content: bases, each an `rb` or a run of other content, followed by their
// annotations, each an `rt`, which go with the bases in order. An annotation container `rtc` adds a second level; one
// level is drawn, so its texts join those of the first. Annotations beyond the last base join its own, so that no
// reading is lost while there is a base to carry it. A base keeps its markup: its items are laid out as any others.
#include <algorithm>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/result.h"
#include "base/utf8.h"
#include "layout/bridge/inline_walker.h"
#include "layout/fragment/wide_characters.h"

namespace vesk::layout {
namespace {

using publication::DocumentNode;
using publication::ElementNode;
using publication::EpubResult;

bool holds_only_text(const ElementNode& element) {
  return std::ranges::all_of(element.children, [](const DocumentNode& child) { return child.text() != nullptr; });
}

bool is_blank_text(const DocumentNode& node) {
  return node.text() != nullptr && is_collapsible_space(node.text()->text);
}

bool is_annotation_markup(const ElementNode* element) {
  return element != nullptr && (element->tag == "rt" || element->tag == "rtc" || element->tag == "rp");
}

// Two readings of one base: words of letters keep a space between them, ideographs and kana do not.
void join(std::optional<RubyAnnotation>& annotation, RubyAnnotation more) {
  if (more.text.empty()) return;
  if (!annotation || annotation->text.empty()) {
    annotation = std::move(more);
    return;
  }
  const std::optional<char32_t> last = last_char(annotation->text);
  const std::optional<char32_t> first = first_char(more.text);
  if (last && first && !(is_wide_character(*last) && is_wide_character(*first))) annotation->text += ' ';
  annotation->text += more.text;
}

}  // namespace

// Bases paired with their annotations.
struct InlineWalker::RubySegment {
  struct Base {
    std::vector<const DocumentNode*> nodes;  // An `rb` element, or the run of content that stands for one.
    bool is_run = false;
    std::optional<RubyAnnotation> annotation{};
  };
  // The bases in order, and the white space between them, which stays in the line under no annotation.
  std::vector<std::variant<Base, const DocumentNode*>> parts;
  std::vector<std::vector<RubyAnnotation>> levels;  // The annotations of each level, in order.

  Base* open_run() {
    auto* base = parts.empty() ? nullptr : std::get_if<Base>(&parts.back());
    return base != nullptr && base->is_run ? base : nullptr;
  }
  void add_base_content(const DocumentNode& node) {
    if (Base* run = open_run()) {
      run->nodes.push_back(&node);
    } else if (is_blank_text(node)) {
      parts.emplace_back(&node);
    } else {
      parts.emplace_back(Base{{&node}, true});
    }
  }
  std::vector<Base*> bases() {
    std::vector<Base*> found;
    for (auto& part : parts) {
      if (auto* base = std::get_if<Base>(&part)) found.push_back(base);
    }
    return found;
  }
};

EpubResult<void> InlineWalker::collect_ruby(const ElementNode& ruby, const Context& outer) {
  if (styles_.is_hidden(ruby.source_node, ruby.tag)) return {};
  const style::StyleId own = styles_.inline_style_id(ruby.source_node, ruby.tag);
  styles_.check_inline_capabilities(own, InlineRole::Box, ruby.tag);
  // The lines of the elements around the ruby run over its bases as over any other text in them.
  VESK_TRY(decorated, styles_.with_propagated_decoration(outer.style, own));
  const Context context{outer.collector, decorated, outer.baseline_shift};

  RubySegment segment;
  for (const DocumentNode& child : ruby.children) {
    const ElementNode* element = child.element();
    if (child.block()) {
      draft_.degradations.add("non-text ruby content dropped");
      continue;
    }
    if (is_annotation_markup(element)) {
      if (element->tag == "rt") {
        if (segment.levels.empty()) segment.levels.emplace_back();
        segment.levels.front().push_back(annotation(child, context.style).value_or(RubyAnnotation{}));
      } else if (element->tag == "rtc") {
        std::vector<RubyAnnotation>& level = segment.levels.emplace_back();
        for (const DocumentNode& part : element->children) {
          const ElementNode* inner = part.element();
          if (is_blank_text(part) || part.block() || (inner && inner->tag == "rp")) continue;
          level.push_back(annotation(part, context.style).value_or(RubyAnnotation{}));
        }
      }
      continue;
    }
    // Content after annotations begins the next pairing; white space between them belongs to neither.
    if (!segment.levels.empty()) {
      if (is_blank_text(child)) {
        segment.parts.emplace_back(&child);
        continue;
      }
      VESK_CHECK(collect_ruby_segment(std::exchange(segment, {}), context));
    }
    if (element && element->tag == "rb") {
      segment.parts.emplace_back(RubySegment::Base{{&child}});
    } else {
      segment.add_base_content(child);
    }
  }
  return collect_ruby_segment(std::move(segment), context);
}

EpubResult<void> InlineWalker::collect_ruby_segment(RubySegment segment, const Context& context) {
  const std::vector<RubySegment::Base*> bases = segment.bases();
  for (std::vector<RubyAnnotation>& level : segment.levels) {
    for (std::size_t i = 0; i < level.size(); ++i) {
      if (bases.empty()) {
        if (!level[i].text.empty()) draft_.degradations.add("ruby annotation without a base dropped");
        continue;
      }
      join(bases[std::min(i, bases.size() - 1)]->annotation, std::move(level[i]));
    }
  }

  for (const auto& part : segment.parts) {
    if (const auto* space = std::get_if<const DocumentNode*>(&part)) {
      VESK_CHECK(collect_nodes(std::span(*space, 1), context));
      continue;
    }
    const RubySegment::Base& base = std::get<RubySegment::Base>(part);
    if (!base.annotation) {
      for (const DocumentNode* node : base.nodes) VESK_CHECK(collect_nodes(std::span(node, 1), context));
      continue;
    }
    const std::size_t first = context.collector.begin_ruby_base();
    const bool was_in_base = std::exchange(in_ruby_base_, true);
    for (const DocumentNode* node : base.nodes) {
      const ElementNode* element = node->element();
      if (element && element->tag == "rb") {
        VESK_CHECK(collect_element(*element, context));
      } else {
        VESK_CHECK(collect_nodes(std::span(node, 1), context));
      }
    }
    in_ruby_base_ = was_in_base;
    if (!context.collector.end_ruby_base(first, base.annotation)) {
      draft_.degradations.add("ruby annotation without a base dropped");
    }
  }
  return {};
}

std::optional<RubyAnnotation> InlineWalker::annotation(const DocumentNode& node, style::StyleId base_style) {
  const ElementNode* rt = node.element();
  if (rt && !holds_only_text(*rt)) draft_.degradations.add("ruby annotation markup flattened to text");
  RubyAnnotation reading{rt ? annotation_text(*rt) : node.text() ? node.text()->text : std::string()};
  if (styles_.collapses_white_space(base_style)) reading.text = collapse_annotation_text(reading.text);
  if (reading.text.empty()) return std::nullopt;

  const source::NodeId source = rt ? rt->source_node : node.text()->source_node;
  const style::InlineFormattingStyle& own = styles_[rt ? styles_.inline_style_id(source, rt->tag) : base_style];
  if (const float base_size = styles_[base_style].font.size.value(); base_size > 0 && rt) {
    reading.size_ratio = style::FiniteF32::clamped(own.font.size.value() / base_size).value();
  }
  reading.align = own.text.ruby_align;
  return reading;
}

}  // namespace vesk::layout
