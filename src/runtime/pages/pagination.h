// One chapter, from its document model to the fragments of its pages.
#pragma once

#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <absl/functional/function_ref.h>

#include "layout/bridge/build_tree.h"
#include "layout/fragment/fragment.h"
#include "publication/loaded_document.h"
#include "runtime/layout_config.h"
#include "style/cascader/style_tables.h"

namespace vesk::runtime {

class RuntimeFragmentEngine;

// All that a chapter's pages depend on besides the engine and the layout: with these it comes out the same every time.
struct ChapterInputs {
  std::string id;                                   // The spine item's idref.
  std::span<const publication::DocumentNode> flow;  // Without the footnotes that were lifted out.
  std::optional<source::NodeId> body;               // None for a chapter beyond repair, which gives one blank page.
  style::StyleTables style_tables;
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

// Hands each page of the chapter with that id to `take` as soon as it is full.
std::expected<void, std::string> for_each_page(RuntimeFragmentEngine& engine, std::string_view id,
                                               const layout::FormattingTree& tree, const LayoutConfig& config,
                                               absl::FunctionRef<void(layout::BoxFragment)> take);

struct PaginatedChapter {
  layout::ChapterFormattingTree source;
  std::vector<layout::BoxFragment> pages;  // Never empty.
  // The pages were laid out lying on their side, and are turned when they are painted or hit.
  bool vertical = false;
};

std::expected<PaginatedChapter, std::string> paginate_chapter(RuntimeFragmentEngine& engine,
                                                              const ChapterInputs& chapter, const LayoutConfig& config);
std::expected<PaginatedChapter, std::string> paginate_chapter(RuntimeFragmentEngine& engine,
                                                              layout::ChapterFormattingTree source,
                                                              const ChapterInputs& chapter, const LayoutConfig& config);

}  // namespace vesk::runtime
