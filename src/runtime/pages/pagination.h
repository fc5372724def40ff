// One chapter, from its document model to the fragments of its pages.
#pragma once

#include <cstddef>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <absl/functional/function_ref.h>

#include "layout/bridge/build_tree.h"
#include "layout/fragment/break_token.h"
#include "layout/fragment/fragment.h"
#include "publication/loaded_document.h"
#include "runtime/layout_config.h"
#include "style/cascader/style_tables.h"

namespace vesk::runtime {

class RuntimeFragmentEngine;

// All that a chapter's pages depend on besides the engine and the layout: with these it comes out the same every time.
struct ChapterInputs {
  std::string id;                                          // The spine item's idref.
  std::span<const publication::DocumentNode> flow;         // Without the footnotes that were lifted out.
  std::optional<source::NodeId> body;                      // None for a chapter beyond repair, which is refused.
  std::shared_ptr<const style::StyleTables> style_tables;  // Never null.
  layout::ImageDimensionMap image_sizes;
};

// Measures the images of a flow, as far as the publication has them.
layout::ImageDimensionMap collect_image_dimensions(std::span<const publication::DocumentNode> flow,
                                                   publication::LoadedEpubDocument& document);

// The tree, with its markers and annotations measured.
std::expected<layout::ChapterFormattingTree, std::string> build_chapter_source(RuntimeFragmentEngine& engine,
                                                                               const ChapterInputs& chapter);

// The chapter's styles, with its boxes turned for a page of that writing mode.
using Restyle = absl::FunctionRef<std::expected<style::StyleTables, std::string>(style::WritingMode page)>;

// The same tree, on a page written the way its first paragraph is. When styling turned the boxes for another page,
// which only the tree shows, the chapter is styled again for that one and its inputs keep the new styles.
std::expected<layout::ChapterFormattingTree, std::string> build_settled_chapter_source(RuntimeFragmentEngine& engine,
                                                                                       ChapterInputs& chapter,
                                                                                       Restyle restyle);

// Where a page begins: absent for the first.
using PageStart = std::optional<layout::BreakToken>;

// Hands each page of the chapter to `take` as soon as it is full, with where it began.
std::expected<void, std::string> for_each_page(RuntimeFragmentEngine& engine, const layout::FormattingTree& tree,
                                               const LayoutConfig& config,
                                               absl::FunctionRef<void(layout::BoxFragment, const PageStart&)> take);

struct PaginatedChapter {
  // The fragments of the pages after these are not kept: each is laid out again from where it begins when it is
  // shown, so that a long chapter's fragments take no more memory than those of a short one.
  static constexpr std::size_t kMostKeptPages = 128;

  std::shared_ptr<const style::StyleTables> styles;  // Those it was laid out with.
  layout::ChapterFormattingTree source;
  std::vector<PageStart> starts;           // One for each page, and never empty.
  std::vector<layout::BoxFragment> pages;  // Of the first pages, at most `kMostKeptPages`.
  // The pages were laid out lying on their side, and are turned when they are painted or hit.
  bool vertical = false;

  std::size_t page_count() const { return starts.size(); }
  // Null when the page has to be laid out again.
  const layout::BoxFragment* kept_page(std::size_t page) const { return page < pages.size() ? &pages[page] : nullptr; }
  void add_page(layout::BoxFragment page, const PageStart& start);
};

// One page again, as it was laid out first.
std::expected<layout::BoxFragment, std::string> lay_out_page(RuntimeFragmentEngine& engine,
                                                             const PaginatedChapter& chapter,
                                                             const LayoutConfig& config, std::size_t page);

// A chapter built and not yet laid out.
PaginatedChapter unpaginated(layout::ChapterFormattingTree source, const ChapterInputs& chapter);

// Lays out its pages, and shows each to `each_page` as soon as it is full.
std::expected<void, std::string> paginate(RuntimeFragmentEngine& engine, PaginatedChapter& chapter,
                                          const LayoutConfig& config,
                                          absl::FunctionRef<void(const layout::BoxFragment&)> each_page);

std::expected<std::shared_ptr<const PaginatedChapter>, std::string> paginate_chapter(RuntimeFragmentEngine& engine,
                                                                                     const ChapterInputs& chapter,
                                                                                     const LayoutConfig& config);

}  // namespace vesk::runtime
