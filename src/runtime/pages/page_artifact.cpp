/*
 * Gathers from a page's fragments what can be asked about it later: where its runs, links and
 * images lie, and the role and text of its tagged boxes. The constructor walks the page once with
 * a collector that fills the lists; the queries then only read them. Geometry and text are kept
 * apart, the run at an index in one being the run at that index in the other, so code that goes
 * through both has to advance them together. Run boxes are stored as laid out and turned into page
 * coordinates when asked for.
 */
#include "runtime/pages/page_artifact.h"

#include <algorithm>

#include "base/sha256.h"
#include "base/white_space.h"
#include "runtime/pages/page_walk.h"
#include "runtime/pages/pagination.h"

namespace vesk::runtime {
namespace {

std::optional<std::uint8_t> heading_level(std::string_view tag) {
  // Only lower-case "h1" to "h6" pass, so the digit is the level: "h3" gives 3.
  if (tag.size() != 2 || tag[0] != 'h' || tag[1] < '1' || tag[1] > '6') return std::nullopt;
  return tag[1] - '0';
}

SemanticRole semantic_role(std::string_view tag) {
  if (heading_level(tag)) return SemanticRole::Heading;
  if (tag == "p") return SemanticRole::Paragraph;
  if (tag == "ul" || tag == "ol") return SemanticRole::List;
  if (tag == "li") return SemanticRole::ListItem;
  if (tag == "blockquote") return SemanticRole::BlockQuotation;
  return tag == "table" ? SemanticRole::Table : SemanticRole::Other;
}

void append_line_text(std::string& text, const layout::LineFragment& line, const layout::FormattingTree& tree) {
  const std::string_view flow = tree.flow_text(line.node).text;
  // The space waits until the line turns out to have a run, so a line that holds only images adds
  // none. The lines "one" and "two" give "one two".
  bool needs_space = !text.empty() && !text.ends_with(' ');
  for (const layout::InlineFragment& child : line.children()) {
    const auto* run = std::get_if<layout::TextFragment>(&child);
    if (run == nullptr) continue;
    if (std::exchange(needs_space, false)) text += ' ';
    text += flow.substr(run->start, run->end - run->start);
  }
}

void append_subtree_text(std::string& text, const layout::BoxFragment& box, const layout::FormattingTree& tree) {
  for (const layout::Fragment& child : box.children) {
    if (const auto* line = std::get_if<layout::LineFragment>(&child)) {
      append_line_text(text, *line, tree);
    } else {
      append_subtree_text(text, std::get<layout::BoxFragment>(child), tree);
    }
  }
}

std::optional<std::string> href_of(const layout::SharedLink& link) {
  return link ? std::optional(*link) : std::nullopt;
}

}  // namespace

// Its visits append to the artifact's lists in the order of the walk, which the constructor and
// the queries rely on.
class PageArtifact::Collector final : public PageVisitor {
 public:
  Collector(PageArtifact& artifact, const layout::ChapterFormattingTree& source)
      : artifact_(artifact), source_(source) {}

  void visit_box(const layout::BoxFragment& box, const Rect& rect, std::uint32_t block) override {
    if (const auto link = source_.node_links.find(box.node); link != source_.node_links.end()) {
      artifact_.links_.push_back({.href = href_of(link->second), .key = {block}, .rect = artifact_.to_page(rect)});
    }
    if (const auto tag = source_.node_tags.find(box.node)) {
      // Only the start of the text is stored. The text of this node has to be appended before the
      // next node is added, because that node's start serves as this one's end.
      artifact_.semantic_nodes_.push_back({.rect = artifact_.to_page(rect),
                                           .text_start = artifact_.semantic_text_.size(),
                                           .role = semantic_role(*tag),
                                           .heading_level = heading_level(*tag)});
      // The text is put together apart from `semantic_text_`. Written straight into it, the first
      // line would see the previous node's text and put a space before itself. A tagged box inside
      // another repeats its words, as each takes the text of its whole subtree.
      subtree_text_.clear();
      append_subtree_text(subtree_text_, box, source_.tree);
      artifact_.semantic_text_ += trim(subtree_text_);
    }
  }

  void visit_run(const layout::TextFragment& run, const Place& place) override {
    // Each run gets an entry, even one that targets will leave out, so that the indexes still
    // match those of the packed text.
    RunGeometry& geometry = artifact_.runs_.emplace_back();
    geometry.line_box = Rect{run.x, 0, run.width, place.line.height}.translated(place.line_origin);
    geometry.glyph_top = geometry.line_box.y;
    geometry.glyph_height = geometry.line_box.height;
    // Without metrics the glyph box stays as high as the line. With the line at 100, a baseline of
    // 18, an ascent of 14 and a descent of 4, it starts at 104 and is 18 high.
    if (const auto& glyphs = place.line.details(run).content_metrics) {
      geometry.glyph_top = geometry.line_box.y + place.line.baseline - glyphs->ascent;
      geometry.glyph_height = glyphs->ascent + glyphs->descent;
    }
    const auto clusters = place.line.clusters(run);
    // Judged by where the first and the last cluster lie. A run with one cluster, or none, counts
    // as left to right.
    geometry.right_to_left = !clusters.empty() && clusters.front().x > clusters.back().x;
    if (const layout::SharedLink& link = source_of(run.item, place).link) geometry.link = artifact_.keep_link(link);
  }

  void visit_image(const layout::ImageFragment& image, const Place& place) override {
    const layout::ImageItem* item = image_item(source_.tree, place.line, image);
    if (item == nullptr) return;
    const layout::FlowItemSource& element = source_of(image.item, place);
    // In a column an image is painted against the left edge, which is the bottom of the line as it was laid out.
    const double y = artifact_.column_ ? place.line.height - image.height : image.y;
    const Rect rect = Rect{image.x, y, image.width, image.height}.translated(place.line_origin);
    artifact_.images_.push_back({.href = href_of(element.link),
                                 .image_src = item->src,
                                 .image_alt = element.alt,
                                 .key = place.key,
                                 .rect = artifact_.to_page(rect)});
  }

 private:
  const layout::FlowItemSource& source_of(std::uint32_t item, const Place& place) const {
    return checked_at(source_.item_sources(place.line.node), item);
  }

  PageArtifact& artifact_;
  const layout::ChapterFormattingTree& source_;
  std::string subtree_text_;  // Untrimmed, kept for its room.
};

PageArtifact::PageArtifact(const PaginatedChapter& chapter, const layout::BoxFragment& page,
                           std::shared_ptr<const PackedPageText> text, const LayoutConfig& config)
    : text_(std::move(text)), left_side_(-config.margin_left), right_side_(config.page_width - config.margin_left) {
  invariant(text_ != nullptr, "a page has its text");
  // Measured from the content box, unlike the column used for painting, which is measured from the
  // page. It has to be set before the walk, since visit_image reads it.
  if (chapter.vertical) column_ = paint::VerticalColumn{.right = config.content_box().width, .top = 0};
  runs_.reserve(text_->run_count());
  Collector collector(*this, chapter.source);
  walk_page(page, collector);
  // A page is kept for a while, and may hold a node for each of a great many cells.
  semantic_nodes_.shrink_to_fit();
  semantic_text_.shrink_to_fit();
  // targets and cut_run pair runs with geometry by index alone. If a page laid out again came out
  // with another number of runs, they would give the wrong places.
  invariant(runs_.size() == text_->run_count(), "a page has the runs that it was recorded with");
}

std::uint32_t PageArtifact::keep_link(const std::shared_ptr<const std::string>& link) {
  // Pointers are compared, not the addresses they hold, so neighbouring runs of one link share an
  // entry. The link must not be null, which visit_run checks.
  if (run_links_.empty() || run_links_.back() != link) run_links_.push_back(link);
  return static_cast<std::uint32_t>(run_links_.size() - 1);
}

std::vector<PageArtifactSemanticNode> PageArtifact::semantic_nodes() const {
  std::vector<PageArtifactSemanticNode> nodes;
  nodes.reserve(semantic_nodes_.size());
  for (std::size_t index = 0; index < semantic_nodes_.size(); ++index) {
    const SemanticEntry& node = semantic_nodes_[index];
    // A node's text ends where the next one's starts, and the last one's at the end of the whole.
    // With starts at 0 and 5 and 12 bytes in all, the texts are 0 to 5 and 5 to 12.
    const std::size_t end =
        index + 1 < semantic_nodes_.size() ? semantic_nodes_[index + 1].text_start : semantic_text_.size();
    const std::string_view text = std::string_view(semantic_text_).substr(node.text_start, end - node.text_start);
    nodes.push_back({.role = node.role,
                     .heading_level = node.heading_level,
                     .text = text.empty() ? std::nullopt : std::optional<std::string>(text),
                     .rect = node.rect});
  }
  return nodes;
}

std::vector<PageArtifactTarget> PageArtifact::targets() const {
  const auto touchable = [&](const RunGeometry& run) {
    // The sides are those of the page, seen from the content box: with a width of 600 and a left
    // margin of 50, they are -50 and 550. In a column x runs down the page, so the test does not
    // apply.
    return column_ || (run.line_box.right() >= left_side_ && run.line_box.x <= right_side_);
  };
  std::vector<PageArtifactTarget> all;
  all.reserve(static_cast<std::size_t>(std::ranges::count_if(runs_, touchable)) + links_.size() + images_.size());
  std::size_t index = 0;
  for (const FragmentRunRecord& run : text_->runs()) {
    // The index has to advance before a run is skipped, or the runs after it would get the wrong
    // geometry.
    const RunGeometry& geometry = runs_[index++];
    if (!touchable(geometry)) continue;
    all.push_back({.text = std::string(text_->text_of(run)),
                   .href = geometry.link == kNoLink ? std::nullopt : href_of(run_links_[geometry.link]),
                   .key = run.key,
                   .rect = to_page(geometry.line_box)});
  }
  all.insert(all.end(), links_.begin(), links_.end());
  all.insert(all.end(), images_.begin(), images_.end());
  return all;
}

std::vector<TextRangeRect> PageArtifact::text_range_geometry(PageAddress start, PageAddress end) const {
  std::vector<TextRangeRect> rects;
  std::size_t index = 0;
  for (const FragmentRunRecord& run : text_->runs()) {
    const std::size_t this_run = index++;
    if (run.key < start.key || run.key > end.key) continue;
    // The runs that hold the two ends are cut, and those between are taken whole. From offset 2 in
    // a run of 5 to offset 3 in the next, the pieces are 2 to 5 and 0 to 3.
    const std::uint32_t from = run.key == start.key ? start.offset : 0;
    const std::uint32_t to = run.key == end.key ? std::min(end.offset, run.length()) : run.length();
    // Empty pieces are dropped, which also covers a start beyond the end of its run. A run without
    // length never gets to cut_run, which divides by the length.
    if (from < to) rects.push_back(cut_run(this_run, run, from, to));
  }
  return rects;
}

TextRangeRect PageArtifact::cut_run(std::size_t index, const FragmentRunRecord& run, std::uint32_t start,
                                    std::uint32_t end) const {
  const RunGeometry& geometry = checked_at(runs_, index);
  Rect rect = geometry.glyph_box();
  // The width is shared out evenly among the UTF-16 units, so a cut is an estimate where glyphs
  // differ in width. In a run of 10 units and width 100, units 2 to 5 begin at 20 from left to
  // right, or at 50 from right to left, and are 30 wide.
  const double unit = rect.width / run.length();
  rect.x += unit * (geometry.right_to_left ? run.length() - end : start);
  rect.width = unit * (end - start);
  return {to_page(rect), run.key, start, end};
}

std::string PageArtifact::text_fingerprint() const { return to_hex(sha256(as_bytes(text_->text))); }

std::string PageArtifact::runs_fingerprint() const {
  std::string joined;
  // The runs are joined with nothing between them, so the line feeds that text_fingerprint takes
  // in are left out here.
  for (const FragmentRunRecord& run : text_->runs()) joined += text_->text_of(run);
  return to_hex(sha256(as_bytes(joined)));
}

}  // namespace vesk::runtime
