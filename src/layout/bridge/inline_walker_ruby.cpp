// A base belongs to the next `rt`, and with it makes one text item in the style of the `ruby` element.
#include <algorithm>
#include <string>
#include <utility>

#include "base/result.h"
#include "layout/bridge/inline_walker.h"

namespace vesk::layout {
namespace {

using publication::DocumentNode;
using publication::ElementNode;
using publication::EpubResult;

bool holds_only_text(const ElementNode& element) {
  return std::ranges::all_of(element.children, [](const DocumentNode& child) { return child.text() != nullptr; });
}

void note_flattening(const ElementNode& base_markup, Degradations& degradations) {
  if (base_markup.tag != "rb") {
    degradations.add("ruby base <{}> markup flattened to text", base_markup.tag);
  } else if (!holds_only_text(base_markup)) {
    degradations.add("ruby base markup flattened to text");
  }
}

}  // namespace

EpubResult<void> InlineWalker::collect_ruby(const ElementNode& ruby, const Context& outer) {
  if (styles_.is_hidden(ruby.source_node, ruby.tag)) return {};
  const Context context{outer.collector, styles_.inline_style_id(ruby.source_node, ruby.tag), outer.baseline_shift};
  styles_.check_inline_capabilities(context.style, InlineRole::Box, ruby.tag);

  RubyBase base;
  for (const DocumentNode& child : ruby.children) {
    const ElementNode* element = child.element();
    if (child.block()) {
      draft_.degradations.add("non-text ruby content dropped");
    } else if (!element) {
      base.append(child);
    } else if (element->tag == "rt") {
      std::optional<RubyAnnotation> reading = annotation(*element, context.style);
      if (reading && !base.annotated_part()) {
        draft_.degradations.add("ruby annotation without a base dropped");
      } else {
        VESK_CHECK(collect_ruby_base(std::exchange(base, {}), std::move(reading), context));
      }
    } else if (element->tag != "rp") {
      note_flattening(*element, draft_.degradations);
      base.append(child);
    }
  }
  return collect_ruby_base(base, std::nullopt, context);
}

std::optional<RubyAnnotation> InlineWalker::annotation(const ElementNode& rt, style::StyleId base_style) {
  if (!holds_only_text(rt)) draft_.degradations.add("ruby annotation markup flattened to text");
  RubyAnnotation reading{annotation_text(rt)};
  if (styles_.collapses_white_space(base_style)) reading.text = collapse_annotation_text(reading.text);
  if (reading.text.empty()) return std::nullopt;

  const style::InlineFormattingStyle& own = styles_[styles_.inline_style_id(rt.source_node, rt.tag)];
  if (const float base_size = styles_[base_style].font.size.value(); base_size > 0) {
    reading.size_ratio = style::FiniteF32::clamped(own.font.size.value() / base_size).value();
  }
  reading.align = own.text.ruby_align;
  return reading;
}

EpubResult<void> InlineWalker::collect_ruby_base(const RubyBase& base, std::optional<RubyAnnotation> annotation,
                                                 const Context& context) {
  for (const RubyBase::Part& part : base.parts()) {
    const auto* text = std::get_if<RubyBase::Text>(&part);
    if (!text) {
      VESK_CHECK(collect_image(*std::get<const publication::ImageNode*>(part), context));
      continue;
    }
    context.collector.push_text(
        {.text = text->text,
         .style = context.style,
         .collapse = styles_.collapses_white_space(context.style),
         .baseline_shift = context.baseline_shift,
         .annotation = &part == base.annotated_part() ? std::exchange(annotation, {}) : std::nullopt,
         .source_node = text->node->source_node,
         .source_path = &text->node->source_path,
         .ranges_in_node = std::span(&text->range_in_node, 1)});
  }
  return {};
}

}  // namespace vesk::layout
