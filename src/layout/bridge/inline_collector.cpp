/*
 * Builds the item list of one inline flow out of pushed pieces. New items go in through append,
 * which adds to the items and to their sources together, so that one index serves both lists. Two
 * things wait between calls: an owed space, which a later push writes or drops, and the pending
 * boxes, which go to the next item made from text or a line break. Boxes and bidi spans must be
 * closed in the reverse order of their opening, since a close takes the entry opened last.
 */
#include "layout/bridge/inline_collector.h"

#include <algorithm>
#include <memory>
#include <string>

#include "base/utf16.h"
#include "layout/bridge/source_ranges.h"

namespace vesk::layout {
namespace {

constexpr bool collapses(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

struct CollapsedText {
  std::string text;
  SourceTextRanges ranges;  // One for each word.
};

// The words of `source` with one space between them, and one before them if `spaced` is set.
CollapsedText collapse_words(std::string_view source, bool spaced) {
  // With `spaced` set, " a  b" becomes " a b" with the ranges {1, 1, 1} and {3, 4, 1}: the second
  // word stands at 3 in the item but at 4 in the source, where both spaces count.
  CollapsedText result;
  result.text.reserve(source.size());
  result.ranges.reserve(static_cast<std::size_t>(std::ranges::count(source, ' ')) + 1);
  SourceTextRange word;
  for (auto at = source.begin(); at != source.end();) {
    if (collapses(*at)) {
      ++at;
      ++word.source_offset;
      continue;
    }
    // The first word gets a space only if the caller asked for one; the exchange makes sure that
    // each later word does.
    if (std::exchange(spaced, true)) {
      result.text += ' ';
      ++word.item_offset;
    }
    const auto start = at;
    // The loop steps through bytes, but offsets count UTF-16 units, so the length grows by what
    // each byte begins and not by one.
    for (; at != source.end() && !collapses(*at); ++at) word.len += utf16_units_begun_by(*at);
    result.text.append(start, at);
    result.ranges.push_back(word);
    word = {word.item_offset + word.len, word.source_offset + word.len, 0};
  }
  return result;
}

}  // namespace

bool is_collapsible_space(std::string_view text) { return std::ranges::all_of(text, collapses); }

void InlineCollector::push_text(TextPiece piece) {
  // The collapsing path reads the first and last character, so an empty piece must stop here.
  if (piece.text.empty()) return;
  if (piece.collapse) {
    push_collapsed(piece);
  } else {
    push_preserved(piece);
  }
}

void InlineCollector::push_space(style::StyleId style) {
  // White space before any content is dropped. A further space replaces the one owed, so that at
  // most one is ever written.
  if (has_content_) owed_space_ = {style};
}

void InlineCollector::push_line_break(style::StyleId style, double baseline_shift) {
  owed_space_.reset();
  has_content_ = true;
  if (TextItem* last = joinable_text(); last && last->style == style) {
    last->text += '\n';
  } else {
    append(TextItem{"\n", style, baseline_shift, std::nullopt, std::exchange(pending_boxes_, {})});
  }
}

void InlineCollector::open_box(style::StyleId style) {
  // Both sizes are taken before the push: they are the index of the first item the element may
  // hold and its own place among the pending boxes.
  open_boxes_.push_back({style, content_.items.size(), pending_boxes_.size()});
  pending_boxes_.push_back(style);
}

// An element without text takes no room.
void InlineCollector::close_box() {
  const OpenBox box = open_boxes_.back();
  open_boxes_.pop_back();
  // The entry is still waiting, so no text has taken it. An image does not take it either, and an
  // element that holds only an image leaves no box.
  if (box.pending < pending_boxes_.size()) {
    pending_boxes_.resize(box.pending);
    return;
  }
  // The box closes on the last text inside it, past any images or empty boxes that follow. Inner
  // elements close first, so a text that ends several lists the innermost first.
  for (std::size_t i = content_.items.size(); i > box.first_item; --i) {
    if (auto* text = std::get_if<TextItem>(&content_.items[i - 1])) {
      text->closed_boxes.push_back(box.style);
      return;
    }
  }
}

void InlineCollector::open_bidi_span(style::Direction direction, style::UnicodeBidi unicode_bidi) {
  const auto next = static_cast<std::uint32_t>(content_.items.size());
  open_bidi_spans_.push_back(content_.bidi_spans.size());
  content_.bidi_spans.push_back({direction, unicode_bidi, next, next});
}

void InlineCollector::close_bidi_span() {
  const std::size_t index = open_bidi_spans_.back();
  open_bidi_spans_.pop_back();
  BidiSpan& span = content_.bidi_spans[index];
  span.end_item = static_cast<std::uint32_t>(content_.items.size());
  // Those inside an empty one are empty too, and come after it.
  if (span.first_item == span.end_item) content_.bidi_spans.resize(index);
}

void InlineCollector::push_atomic(InlineItem item, const publication::SourcePlace& source_path, std::string_view alt) {
  if (owed_space_) {
    if (!last_text()) {
      settle_owed_space();
    } else if (TextItem* last = joinable_text()) {
      last->text += ' ';
    }
    owed_space_.reset();
  }
  has_content_ = true;
  append(std::move(item),
         {.source_path = source_path, .alt = alt.empty() ? std::nullopt : std::optional<std::string>(alt)});
}

void InlineCollector::push_empty_box(EmptyBoxItem item) {
  // The space is written before the empty box if the text there can take it. Otherwise it stays
  // owed, to be settled by what comes next.
  if (TextItem* last = joinable_text(); owed_space_ && last) {
    last->text += ' ';
    owed_space_.reset();
  }
  append(item);
}

void InlineCollector::push_preserved(TextPiece& piece) {
  // An owed space goes in front of the preserved text and belongs to no range: "ab" becomes " ab"
  // with the range {1, 0, 2}.
  const std::uint32_t spaces = std::exchange(owed_space_, std::nullopt) ? 1 : 0;
  append_text(piece, std::string(spaces, ' ').append(piece.text),
              {{spaces, 0, static_cast<std::uint32_t>(utf16_length(piece.text))}});
}

void InlineCollector::push_collapsed(TextPiece& piece) {
  const TextItem* last = last_text();
  const bool starts_line = !has_content_ || (last && last->text.ends_with('\n'));
  // An owed space already separates the two texts, so the piece's own leading space counts only
  // without one: "a " and then " b" give "a " and "b". This is worked out before settling, which
  // may add an item and leave `last` dangling.
  const bool spaced = !starts_line && !owed_space_ && collapses(piece.text.front());
  if (owed_space_ && !starts_line) settle_owed_space();
  owed_space_.reset();

  auto [text, ranges] = collapse_words(piece.text, spaced);
  if (text.empty()) return;
  append_text(piece, std::move(text), std::move(ranges));
  if (collapses(piece.text.back())) owed_space_ = OwedSpace{};
}

// The space joins the text before it when it can, and is an item of its own otherwise.
void InlineCollector::settle_owed_space() {
  TextItem* last = last_text();
  if (!last && !owed_space_->style) return;
  const style::StyleId style = owed_space_->style ? *owed_space_->style : last->style;
  if (last && last == joinable_text() && last->style == style) {
    last->text += ' ';
  } else {
    // This item takes no pending boxes, so they go on waiting for the first text of their own
    // elements.
    append(TextItem{" ", style, 0, std::nullopt});
    // The space was owed before the elements that have begun since, and stands outside them.
    for (const std::size_t open : open_bidi_spans_) {
      BidiSpan& span = content_.bidi_spans[open];
      // A span that began at this very index moves past the space: with three items before, its
      // start goes from 3 to 4.
      if (span.first_item + 1 == content_.items.size()) ++span.first_item;
    }
  }
}

void InlineCollector::append_text(TextPiece& piece, std::string text, SourceTextRanges ranges) {
  has_content_ = true;
  // Needs `source_path` to be set. The ranges so far count in the piece's text; where that differs
  // from the node's text, they are mapped on to the node.
  append(TextItem{std::move(text), piece.style, piece.baseline_shift, std::move(piece.annotation),
                  std::exchange(pending_boxes_, {})},
         {.source_path = *piece.source_path,
          .text_ranges = piece.ranges_in_node ? compose_ranges(ranges, *piece.ranges_in_node) : std::move(ranges)});
}

std::size_t InlineCollector::begin_ruby_base() {
  in_ruby_base_ = true;
  return content_.items.size();
}

bool InlineCollector::end_ruby_base(std::size_t first, std::optional<RubyAnnotation> annotation) {
  in_ruby_base_ = false;
  const auto shows = [](const InlineItem& item) {
    const auto* text = std::get_if<TextItem>(&item);
    return text != nullptr && !is_collapsible_space(text->text);
  };
  const auto items = std::span(content_.items).subspan(first);
  const auto head = std::ranges::find_if(items, shows);
  // What comes before its first text, a space owed from before the ruby or an image, is not under the annotation.
  const auto under = head == items.end() || !annotation ? items.end() : head;
  // These texts lose their mark, so that later text may join them again. Without an annotation or
  // a text that shows, that is all of them.
  for (InlineItem& item : std::span(items.begin(), under)) {
    if (auto* text = std::get_if<TextItem>(&item)) text->in_ruby_base = false;
  }
  if (under == items.end()) return false;
  // Counts all items from the annotated text to the end, images included: for a space and two
  // words, the first word carries a count of 2.
  annotation->base_items = static_cast<std::uint32_t>(items.end() - under);
  std::get<TextItem>(*under).ruby_annotation = std::move(annotation);
  return true;
}

void InlineCollector::append(InlineItem item, FlowItemSource source) {
  if (auto* text = std::get_if<TextItem>(&item); text && in_ruby_base_) text->in_ruby_base = true;
  source.link = link_;
  content_.items.push_back(std::move(item));
  content_.sources.push_back(std::move(source));
}

TextItem* InlineCollector::last_text() {
  return content_.items.empty() ? nullptr : std::get_if<TextItem>(&content_.items.back());
}

// Text of a ruby base takes nothing more, or the annotation would come to stand over text from
// outside its base.
TextItem* InlineCollector::joinable_text() {
  TextItem* last = last_text();
  return last && !last->ruby_annotation && !last->in_ruby_base ? last : nullptr;
}

}  // namespace vesk::layout
