// All there is to know about a page besides its drawing: its text, what can be hit on it, and what its elements mean.
// Rectangles are CSS px from the corner of the page's content box, and lie where the page is painted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "layout/fragment/fragment.h"
#include "paint/vertical_column.h"
#include "runtime/layout_config.h"
#include "runtime/pages/packed_page_text.h"

namespace vesk::runtime {

struct PaginatedChapter;

enum class SemanticRole : std::uint8_t { Heading, Paragraph, List, ListItem, BlockQuotation = 6, Table, Other };

struct PageArtifactSemanticNode {
  SemanticRole role = SemanticRole::Other;
  std::optional<std::uint8_t> heading_level;
  std::optional<std::string> text;  // Never empty.
  Rect rect;

  bool operator==(const PageArtifactSemanticNode&) const = default;
};

// A run, a block that is a link, or an image.
struct PageArtifactTarget {
  std::string text;
  std::optional<std::string> href;
  std::optional<std::string> image_src;
  std::optional<std::string> image_alt;
  RunKey key;
  Rect rect;

  bool operator==(const PageArtifactTarget&) const = default;
};

// The part of one run from `start` to `end`.
struct TextRangeRect {
  Rect rect;
  RunKey key;
  std::uint32_t start = 0;
  std::uint32_t end = 0;
};

class PageArtifact {
 public:
  // `page` is one of the chapter's, and `text` is that page's, as its revision keeps it.
  PageArtifact(const PaginatedChapter& chapter, const layout::BoxFragment& page,
               std::shared_ptr<const PackedPageText> text, const LayoutConfig& config);

  // In pre-order.
  std::vector<PageArtifactSemanticNode> semantic_nodes() const;
  // The runs, then the links, then the images. A run that lies wholly beyond the page's sides cannot be touched, and a
  // line that never wraps can hold a book's worth of them, so it has no target.
  std::vector<PageArtifactTarget> targets() const;
  const PackedPageText& text() const { return *text_; }
  // Nothing when `end` lies before `start`.
  std::vector<TextRangeRect> text_range_geometry(PageAddress start, PageAddress end) const;

  // A part of one run, the page's `index`th, whose code units are taken to be equally wide.
  TextRangeRect cut_run(std::size_t index, const FragmentRunRecord& run, std::uint32_t start, std::uint32_t end) const;

  // SHA-256 in hex of the page's text, and of its runs without the line feeds between them.
  std::string text_fingerprint() const;
  std::string runs_fingerprint() const;

 private:
  class Collector;

  static constexpr std::uint32_t kNoLink = UINT32_MAX;

  // As laid out, so not yet turned. A page may hold a run for each of a great many cells, so the glyphs' box, which
  // spans the line box from side to side, keeps only its top and height, and the link is an index.
  struct RunGeometry {
    Rect line_box;
    double glyph_top = 0;
    double glyph_height = 0;
    std::uint32_t link = kNoLink;  // In `run_links_`.
    bool right_to_left = false;

    Rect glyph_box() const { return {line_box.x, glyph_top, line_box.width, glyph_height}; }
  };

  // A page may hold a node for each of a great many cells, so their texts lie end to end in `semantic_text_`, in the
  // order of the nodes: each runs from its node's start to the next node's.
  struct SemanticEntry {
    Rect rect;
    std::size_t text_start = 0;
    SemanticRole role = SemanticRole::Other;
    std::optional<std::uint8_t> heading_level;
  };

  Rect to_page(const Rect& laid_out) const { return column_ ? column_->to_page(laid_out) : laid_out; }
  // Where a run's link is kept.
  std::uint32_t keep_link(const std::shared_ptr<const std::string>& link);

  std::shared_ptr<const PackedPageText> text_;  // Never null.
  std::optional<paint::VerticalColumn> column_;
  // The sides of a horizontal page, as laid out.
  double left_side_ = 0, right_side_ = 0;
  std::vector<RunGeometry> runs_;                              // One for each of the text's.
  std::vector<std::shared_ptr<const std::string>> run_links_;  // Those that runs lie in, none twice in a row.
  std::vector<PageArtifactTarget> links_;
  std::vector<PageArtifactTarget> images_;
  std::vector<SemanticEntry> semantic_nodes_;
  std::string semantic_text_;
};

}  // namespace vesk::runtime
