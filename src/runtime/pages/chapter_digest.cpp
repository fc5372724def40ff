/*
 * Turns the laid-out pages of a chapter into packed texts and notes the page on which an element
 * id belongs. The builder takes the pages in order and walks each one: a line adds its line feed,
 * then its runs add their text, their positions and the stretches of source they came from. Byte
 * offsets serve for slicing, while the positions of runs are in UTF-16 units. What belongs to one
 * page is cleared after it, but the place reached in each flow is carried on to the next. Both
 * functions at the end feed the same builder.
 */
#include "runtime/pages/chapter_digest.h"

#include <algorithm>

#include "base/arithmetic.h"
#include "base/result.h"
#include "base/utf16.h"
#include "runtime/pages/page_walk.h"

namespace vesk::runtime {
namespace {

std::uint32_t units_in(std::string_view text) { return saturating_cast<std::uint32_t>(utf16_length(text)); }

// A place in a text item. A flow's runs come in order, so it is nearly always where the next one begins.
class ItemCursor {
 public:
  // `units_` is a running sum, so the place can go forward but not back. A run in another item, or
  // one that starts before the place, makes the count begin again at the start of the run's item.
  void move_to(const layout::TextFragment& run, layout::FlowText flow) {
    if (run.item != item_ || run.start < byte_) {
      item_ = run.item;
      byte_ = flow.item_start(run.item);
      units_ = range_ = 0;
    }
    // Text between two runs, such as a space at which a line broke, belongs to neither but still
    // counts in the item. With the place at byte 3 and a run from byte 4, a space between them
    // adds one unit.
    if (run.start > byte_) pass(run.start, units_in(flow.text.substr(byte_, run.start - byte_)));
  }

  void pass(std::uint32_t end_byte, std::uint32_t units) {
    byte_ = end_byte;
    units_ += units;
  }

  std::uint32_t units_before() const { return units_; }

  // Those of the item's ranges that end after the place.
  std::span<const layout::SourceTextRange> ranges_ahead(const layout::FlowItemSource& item) {
    // `range_` only moves forward, as `units_` does until move_to sets both back to 0. A range
    // that reaches beyond the place is not skipped, so one that covers two runs is found again for
    // the second.
    const std::span<const layout::SourceTextRange> ranges(item.text_ranges);
    while (range_ < ranges.size() && ranges[range_].item_offset + ranges[range_].len <= units_) ++range_;
    return ranges.subspan(range_);
  }

 private:
  std::uint32_t item_ = 0;
  std::uint32_t byte_ = 0;
  std::uint32_t units_ = 0;
  std::uint32_t range_ = 0;
};

// It keeps a reference to the source, which has to outlive it, and needs the pages in reading
// order.
class DigestBuilder final : public PageVisitor {
 public:
  explicit DigestBuilder(const layout::ChapterFormattingTree& source) : source_(source) {}

  void add_page(const layout::BoxFragment& root) {
    // The index of this page is the number of pages already packed, so anchors have to be recorded
    // before the page itself is added below.
    visit_box(root, {.height = root.height}, 0);
    walk_page(root, *this);
    digest_.pages.emplace_back(page_);
    page_.clear();
    // If the ends stayed, a paragraph's first line on the next page could be taken to follow a
    // line of this one, and get a break recorded.
    paragraph_ends_.clear();
  }

  ChapterDigest finish() && {
    // merge takes over only the ids that `page_anchors` lacks. A box that is empty on page 3 and
    // has a height on page 4 is therefore anchored to page 4, and one that is empty throughout to
    // its first page.
    digest_.page_anchors.merge(empty_box_anchors_);
    return std::move(digest_);
  }

 private:
  void visit_box(const layout::BoxFragment& box, const Rect& rect, std::uint32_t) override {
    const auto id = source_.node_element_ids.find(box.node);
    if (id == source_.node_element_ids.end()) return;
    (rect.height > 0 ? digest_.page_anchors : empty_box_anchors_).try_emplace(id->second, digest_.pages.size());
  }

  void visit_image(const layout::ImageFragment& fragment, const Place& place) override {
    const layout::ImageItem* image = image_item(source_.tree, place.line, fragment);
    if (image == nullptr) return;
    const auto id = source_.source_element_ids.find(image->source);
    if (id != source_.source_element_ids.end()) digest_.page_anchors.try_emplace(id->second, digest_.pages.size());
  }

  // A line without text gets no line feed and leaves the paragraph's end as it was. The line has
  // to be visited before its runs, or the feed would come after their text.
  void visit_line(const layout::LineFragment& line) override {
    const auto children = line.children();
    const auto is_run = [](const auto& child) { return std::holds_alternative<layout::TextFragment>(child); };
    const auto first = std::ranges::find_if(children, is_run);
    if (first == children.end()) return;
    if (!page_.runs.empty()) add_line_feed(line.node, std::get<layout::TextFragment>(*first).start);
    const auto last = std::find_if(children.rbegin(), children.rend(), is_run);
    paragraph_ends_[line.node] = std::get<layout::TextFragment>(*last).end;
  }

  void add_line_feed(layout::FormattingNodeId paragraph, std::uint32_t line_start) {
    // Only a paragraph that already has a line on this page gets a break recorded. If "one two" is
    // set as bytes 0 to 3 and 4 to 7, the skipped text is the space, which makes a soft wrap. The
    // comparison also keeps the unsigned subtraction below from wrapping round.
    if (const auto end = paragraph_ends_.find(paragraph); end != paragraph_ends_.end() && end->second <= line_start) {
      const std::string_view skipped =
          source_.tree.flow_text(paragraph).text.substr(end->second, line_start - end->second);
      (skipped.contains('\n') ? page_.forced_breaks : page_.soft_wraps).push_back(text_bytes());
    }
    // The break recorded above is the byte offset of this very line feed, so the feed may be added
    // only afterwards. It counts as one byte and one unit.
    page_.text += '\n';
    ++page_.length;
  }

  void visit_run(const layout::TextFragment& fragment, const Place& place) override {
    const layout::FormattingNodeId paragraph = place.line.node;
    if (paragraph != paragraph_) enter(paragraph);
    const std::string_view text = flow_.text.substr(fragment.start, fragment.end - fragment.start);
    FragmentRunRecord& run = page_.runs.emplace_back();
    run.key = place.key;
    run.start = page_.length;
    run.end = run.start + units_in(text);
    run.byte_start = text_bytes();
    run.paragraph = paragraph;
    // The cursor has to stand at the start of the run while add_source reads it, and is moved past
    // the run only then.
    if (const layout::FlowItemSource& item = checked_at(item_sources_, fragment.item); item.source_path) {
      cursor_->move_to(fragment, flow_);
      add_source(run, item);
      cursor_->pass(fragment.end, run.length());
    }
    page_.text += text;
    page_.length = run.end;
  }

  void enter(layout::FormattingNodeId paragraph) {
    paragraph_ = paragraph;
    flow_ = source_.tree.flow_text(paragraph);
    item_sources_ = source_.item_sources(paragraph);
    // An insertion into a flat_hash_map may move its values. This is the only place that inserts,
    // and it takes the pointer afresh each time, so `cursor_` does not go stale.
    cursor_ = &cursors_[paragraph];
  }

  // The cursor is where the run begins.
  void add_source(FragmentRunRecord& run, const layout::FlowItemSource& item) {
    // Only the last path is compared, so a path that comes back after another is listed again.
    // Within a page `source` thus goes up by one at each change, as the packed form expects of a
    // run from the next source.
    if (page_.paths.empty() || page_.paths.back() != *item.source_path) page_.paths.push_back(*item.source_path);
    run.source = static_cast<std::uint32_t>(page_.paths.size() - 1);
    run.first_segment = static_cast<std::uint32_t>(page_.segments.size());

    const std::uint32_t from = cursor_->units_before();
    const std::uint32_t to = from + run.length();
    for (const layout::SourceTextRange& range : cursor_->ranges_ahead(item)) {
      if (range.item_offset >= to) break;
      // A range may begin before the run and end after it, so both ends are cut. For a run over
      // units 5 to 12 and a range of 6 units at item offset 3 and source offset 40, the segment
      // has run offset 0, source offset 42 and length 4.
      const std::uint32_t start = std::max(range.item_offset, from);
      page_.segments.push_back({.run_offset = start - from,
                                .source_offset = range.source_offset + (start - range.item_offset),
                                .length = std::min(range.item_offset + range.len, to) - start});
      ++run.segment_count;
    }
  }

  std::uint32_t text_bytes() const { return static_cast<std::uint32_t>(page_.text.size()); }

  const layout::ChapterFormattingTree& source_;
  ChapterDigest digest_;
  absl::flat_hash_map<std::string, std::size_t> empty_box_anchors_;

  SearchPageText page_;
  absl::flat_hash_map<layout::FormattingNodeId, std::uint32_t> paragraph_ends_;  // Of their last lines on this page.

  std::optional<layout::FormattingNodeId> paragraph_;
  layout::FlowText flow_;
  std::span<const layout::FlowItemSource> item_sources_;
  ItemCursor* cursor_ = nullptr;
  // Cells and floats go on side by side for many pages, so each flow keeps its own.
  absl::flat_hash_map<layout::FormattingNodeId, ItemCursor> cursors_;
};

}  // namespace

std::expected<DigestedChapter, std::string> paginate_and_digest(RuntimeFragmentEngine& engine,
                                                                layout::ChapterFormattingTree source,
                                                                const ChapterInputs& chapter,
                                                                const LayoutConfig& config) {
  auto paginated = std::make_shared<PaginatedChapter>(unpaginated(std::move(source), chapter));
  // The argument has been moved from, so the builder reads the chapter's own source. That stays at
  // one address behind the shared pointer, even when the pointer is moved into the result.
  DigestBuilder builder(paginated->source);
  VESK_CHECK(paginate(engine, *paginated, config, [&](const layout::BoxFragment& page) { builder.add_page(page); }));
  return DigestedChapter{std::move(paginated), std::move(builder).finish()};
}

std::expected<ChapterDigest, std::string> digest_chapter(RuntimeFragmentEngine& engine,
                                                         const layout::ChapterFormattingTree& source,
                                                         const LayoutConfig& config) {
  DigestBuilder builder(source);
  VESK_CHECK(for_each_page(engine, source.tree, config,
                           [&](const layout::BoxFragment& page, const PageStart&) { builder.add_page(page); }));
  return std::move(builder).finish();
}

}  // namespace vesk::runtime
