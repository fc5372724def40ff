/*
 * Flattens a parsed chapter into one UTF-16 string and answers where paths, offsets and ids lie in
 * it. The constructor walks the node tree in document order, numbers the text nodes as spans, and
 * notes for an id the number of the next span to come. Lookups only read what it built: a path
 * leads to a span, and an offset is then checked against that span's bounds. Validation and text
 * extraction both rest on these chapter offsets, which make points in different nodes comparable.
 */
#include "runtime/locate/source_index.h"

#include <fmt/core.h>

#include "base/debug_form.h"
#include "base/overloaded.h"
#include "base/result.h"
#include "base/utf16.h"

namespace vesk::runtime {
namespace {

std::size_t count_texts(const std::vector<publication::DocumentNode>& nodes) {
  std::size_t count = 0;
  for (const publication::DocumentNode& node : nodes) {
    if (std::holds_alternative<publication::TextNode>(node.value)) ++count;
    if (const auto* element = std::get_if<publication::ElementNode>(&node.value))
      count += count_texts(element->children);
  }
  return count;
}

}  // namespace

RuntimeSourceChapterIndex::RuntimeSourceChapterIndex(std::shared_ptr<const publication::ParseResult> chapter)
    : chapter_(std::move(chapter)) {
  const std::size_t texts = count_texts(chapter_->nodes);
  span_by_path_.reserve(texts);
  // One more than the texts, for the closing entry.
  span_starts_.reserve(texts + 1);
  add(chapter_->nodes);
  // Closes the last span, since offset_in finds a span's end in the entry after it. Texts of 2 and
  // 3 units give the starts 0, 2 and 5.
  span_starts_.push_back(text_.size());
  // Comes after the walk, so an element that bears the same id as the body keeps its entry.
  add_anchor(chapter_->body_attributes, {.is_chapter_start = true});
}

void RuntimeSourceChapterIndex::add(const std::vector<publication::DocumentNode>& nodes) {
  for (const publication::DocumentNode& node : nodes) {
    match(
        node.value,
        [&](const publication::ElementNode& element) {
          // Must precede the children: the number of spans so far is the number that the next text
          // node will get, inside this element or after it.
          add_anchor(element.attributes, {.first_span = span_starts_.size()});
          add(element.children);
        },
        [&](const publication::ImageNode& image) { add_anchor(image.attributes, {.first_span = span_starts_.size()}); },
        [&](const publication::TextNode& text) {
          // The key is the address of the node's own place, not a copy. Should a place occur
          // twice, the later node's number stands.
          span_by_path_.insert_or_assign(&text.source_path, span_starts_.size());
          span_starts_.push_back(text_.size());
          append_utf16(text_, text.text);
        });
  }
}

void RuntimeSourceChapterIndex::add_anchor(const publication::SharedAttributes& attributes,
                                           RuntimeSourceAnchor anchor) {
  if (attributes && attributes->id) anchors_.try_emplace(*attributes->id, anchor);
}

// Path and place both work as keys without a conversion, through the map's transparent hash and
// equality.
template <typename Key>
std::optional<std::size_t> RuntimeSourceChapterIndex::find_span(const Key& key) const {
  const auto found = span_by_path_.find(key);
  return found == span_by_path_.end() ? std::nullopt : std::optional(found->second);
}

template <typename Key>
std::optional<std::size_t> RuntimeSourceChapterIndex::offset_in(const Key& key, std::uint64_t offset) const {
  const std::optional<std::size_t> span = find_span(key);
  // The offset may equal the span's length, which is the point after its last unit. With spans
  // starting at 0, 2 and 5, offset 2 in the first and offset 0 in the second both give 2. Testing
  // before adding also keeps a huge offset from overflowing the sum.
  if (!span || offset > span_starts_[*span + 1] - span_starts_[*span]) return std::nullopt;
  return span_starts_[*span] + offset;
}

std::optional<std::size_t> RuntimeSourceChapterIndex::span_position(const publication::SourcePath& path) const {
  return find_span(path);
}

std::optional<std::size_t> RuntimeSourceChapterIndex::span_position(const publication::SourcePlace& place) const {
  return find_span(place);
}

std::optional<std::size_t> RuntimeSourceChapterIndex::chapter_offset(const publication::SourcePath& path,
                                                                     std::uint64_t offset) const {
  return offset_in(path, offset);
}

std::optional<std::size_t> RuntimeSourceChapterIndex::chapter_offset(const publication::SourcePlace& place,
                                                                     std::uint64_t offset) const {
  return offset_in(place, offset);
}

std::optional<std::string> RuntimeSourceChapterIndex::text_of(const RuntimeSourceRange& range) const {
  const auto start = chapter_offset(range.start.path, range.start.offset);
  const auto end = chapter_offset(range.end.path, range.end.offset);
  if (!start || !end || *end < *start) return std::nullopt;
  // An offset on a low surrogate lies between the halves of a pair, and a cut there would leave
  // half a character to convert. The chapter's end is a valid offset with no unit to look at,
  // hence the length test.
  const auto splits_pair = [&](std::size_t offset) { return offset < length() && is_low_surrogate(text_[offset]); };
  if (splits_pair(*start) || splits_pair(*end)) return std::nullopt;
  return to_utf8(std::u16string_view(text_).substr(*start, *end - *start));
}

std::optional<RuntimeSourceAnchor> RuntimeSourceChapterIndex::anchor(std::string_view id) const {
  const auto found = anchors_.find(id);
  return found == anchors_.end() ? std::nullopt : std::optional(found->second);
}

LocatorResult<std::size_t> RuntimeSourceChapterIndex::require_point(const RuntimeSourcePoint& point) const {
  if (const auto offset = chapter_offset(point.path, point.offset)) return *offset;
  return invalid_selector(
      fmt::format("source point is outside the parsed chapter: {}:{}", debug_list(point.path), point.offset));
}

// Checks each selector that is present, not just the one that would decide the page, but neither
// the href nor the progression. Range ends are compared by chapter offset, so they may lie in
// different nodes, and an empty range passes.
LocatorResult<void> RuntimeSourceChapterIndex::validate_source_selectors(const RuntimeSourceLocator& locator) const {
  if (locator.source_point) VESK_CHECK(require_point(*locator.source_point));
  if (locator.source_range) {
    VESK_TRY(start, require_point(locator.source_range->start));
    VESK_TRY(end, require_point(locator.source_range->end));
    if (end < start) return invalid_selector("sourceRange end precedes its start");
  }
  if (locator.anchor_id && !anchor(*locator.anchor_id)) {
    return invalid_selector(fmt::format("anchor not found in source: {}", *locator.anchor_id));
  }
  return {};
}

}  // namespace vesk::runtime
