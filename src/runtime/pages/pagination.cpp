/*
 * Builds a chapter's formatting tree, lays it out page by page and can lay out a single page again
 * later. A page ends with a break token, which is where the next one starts, and a page without
 * one ends the chapter. The first pages keep their fragments, while the later ones keep only their
 * start and share the measurements that paginate leaves in the chapter. The engine's block context
 * carries state between calls, so those measurements are handed back to it before a page is laid
 * out again.
 */
#include "runtime/pages/pagination.h"

#include <fmt/core.h>

#include "base/result.h"
#include "runtime/fonts/fragment_engine.h"

namespace vesk::runtime {
namespace {

// Bounds the loop in fill_pages, which would not end if layout kept returning a break token.
constexpr std::size_t kMaxPagesPerChapter = 100'000;

void add_image_dimensions(std::span<const publication::DocumentNode> nodes, publication::LoadedEpubDocument& document,
                          layout::ImageDimensionMap& sizes) {
  for (const publication::DocumentNode& node : nodes) {
    if (const publication::ElementNode* element = node.element()) {
      // Images may lie at any depth, and all levels fill the same map, so a source used twice is
      // measured once.
      add_image_dimensions(element->children, document, sizes);
    } else if (const publication::ImageNode* image = node.image(); image && !sizes.contains(image->src)) {
      const std::optional<std::size_t> resource = document.find_image(image->src);
      const auto size = resource ? document.ensure_image_dimensions_loaded(*resource) : std::nullopt;
      // An image that is not found, or whose size cannot be loaded, gets no entry and does not
      // fail the chapter.
      if (size) sizes.emplace(image->src, *size);
    }
  }
}

publication::EpubResult<layout::ChapterFormattingTree> chapter_formatting_tree(const ChapterInputs& chapter) {
  if (!chapter.body) return layout::empty_chapter_formatting_tree();
  return layout::build_chapter_formatting_tree(chapter.flow, *chapter.body, chapter.style_tables->layout,
                                               chapter.style_tables->inline_styles, chapter.image_sizes);
}

// A chapter is written the way its first paragraph is.
bool is_vertical(const layout::FormattingTree& tree) {
  // A chapter without any inline strut, such as an empty one, counts as horizontal.
  const std::optional<style::StyleId> strut = layout::first_inline_strut(tree, tree.root());
  return strut && tree.styles().inline_styles[*strut].writing_mode == style::WritingMode::VerticalRl;
}

layout::LayoutConstraints page_constraints(const layout::FormattingTree& tree, const LayoutConfig& config) {
  const Rect content = config.content_box();
  const Size page = is_vertical(tree) ? Size{content.height, content.width} : Size{content.width, content.height};
  return {.available_block_size = page.height, .fragmentainer_block_size = page.height, .inline_size = page.width};
}

std::expected<layout::LayoutOutcome, std::string> lay_out_one(layout::FormattingContext& context,
                                                              const layout::FormattingTree& tree,
                                                              const layout::LayoutConstraints& constraints,
                                                              const PageStart& start, std::size_t index) {
  // Nothing sets this flag, so the layout is never cancelled from here.
  const layout::CancelFlag cancel;
  // The first page has no token, and layout is told so with a null pointer.
  auto outcome = context.layout(tree, tree.root(), constraints, start ? &*start : nullptr, cancel);
  if (!outcome) {
    return std::unexpected(
        fmt::format("fragment pagination failed on page {}: {}", index, debug_form(outcome.error())));
  }
  return std::move(*outcome);
}

std::expected<void, std::string> fill_pages(layout::FormattingContext& context, const layout::FormattingTree& tree,
                                            const layout::LayoutConstraints& constraints,
                                            absl::FunctionRef<void(layout::BoxFragment, const PageStart&)> take) {
  PageStart token;
  for (std::size_t index = 0; index < kMaxPagesPerChapter; ++index) {
    VESK_TRY(outcome, lay_out_one(context, tree, constraints, token, index));
    // The page is handed over with the token it began at, so this has to come before the token is
    // replaced by the next page's start. Since the test for the end comes last, a chapter that
    // lays out without error has at least one page.
    take(std::move(outcome.fragment), token);
    token = std::move(outcome.break_token);
    if (!token) return {};
  }
  return std::unexpected(
      fmt::format("fragment pagination exceeded {} pages without exhausting the chapter", kMaxPagesPerChapter));
}

}  // namespace

layout::ImageDimensionMap collect_image_dimensions(std::span<const publication::DocumentNode> flow,
                                                   publication::LoadedEpubDocument& document) {
  layout::ImageDimensionMap sizes;
  add_image_dimensions(flow, document, sizes);
  return sizes;
}

std::expected<layout::ChapterFormattingTree, std::string> build_chapter_source(RuntimeFragmentEngine& engine,
                                                                               const ChapterInputs& chapter) {
  auto source = chapter_formatting_tree(chapter);
  if (!source) return std::unexpected(std::move(source.error().message));
  // Has to follow the building of the tree, as it works on the finished tree with the engine's
  // inline context.
  source->measure_painted_runs(engine.inline_context());
  return std::move(*source);
}

std::expected<layout::ChapterFormattingTree, std::string> build_settled_chapter_source(RuntimeFragmentEngine& engine,
                                                                                       ChapterInputs& chapter,
                                                                                       Restyle restyle) {
  VESK_TRY(source, build_chapter_source(engine, chapter));
  const style::WritingMode page =
      is_vertical(source.tree) ? style::WritingMode::VerticalRl : style::WritingMode::HorizontalTb;
  // The writing mode shows only once a tree is built, so the first build uses the tables as they
  // came. If they were made for the same mode, that tree is final and nothing is styled twice.
  if (page == chapter.style_tables->page_writing_mode) return std::move(source);
  VESK_TRY(restyled, restyle(page));
  // The new tables go into an object of their own, so whoever shares the old ones still sees them
  // unchanged. The inputs must hold the new ones before the tree is built again, because the build
  // reads them from there. The mode is not compared a second time, so there is at most one
  // restyling.
  chapter.style_tables = std::make_shared<const style::StyleTables>(std::move(restyled));
  return build_chapter_source(engine, chapter);
}

std::expected<void, std::string> for_each_page(RuntimeFragmentEngine& engine, const layout::FormattingTree& tree,
                                               const LayoutConfig& config,
                                               absl::FunctionRef<void(layout::BoxFragment, const PageStart&)> take) {
  // Refused before any layout, since no content could be placed on a page without area.
  if (!config.content_box().has_area()) return std::unexpected("page content box is empty");
  return fill_pages(engine.block_context(), tree, page_constraints(tree, config), take);
}

std::expected<layout::BoxFragment, std::string> lay_out_page(RuntimeFragmentEngine& engine,
                                                             const PaginatedChapter& chapter,
                                                             const LayoutConfig& config, std::size_t page) {
  const layout::FormattingTree& tree = chapter.source.tree;
  // Must come before the layout, which then works with the measurements of the first pagination.
  // The config has to be the one the chapter was paginated with, because the page starts were
  // found under it.
  engine.block_context().resume_measurements(chapter.measurements);
  VESK_TRY(outcome, lay_out_one(engine.block_context(), tree, page_constraints(tree, config),
                                checked_at(chapter.starts, page), page));
  return std::move(outcome.fragment);
}

void PaginatedChapter::add_page(layout::BoxFragment page, const PageStart& start) {
  // The start is stored for all pages, the fragment only while there is room, so `pages` stays a
  // prefix of `starts`. Of 300 pages, 0 to 127 keep their fragments and 128 to 299 have only a
  // start.
  starts.push_back(start);
  if (pages.size() < kMostKeptPages) pages.push_back(std::move(page));
}

PaginatedChapter unpaginated(layout::ChapterFormattingTree source, const ChapterInputs& chapter) {
  // Read before the tree is moved into the result.
  const bool vertical = is_vertical(source.tree);
  return {.styles = chapter.style_tables, .source = std::move(source), .vertical = vertical};
}

std::expected<void, std::string> paginate(RuntimeFragmentEngine& engine, PaginatedChapter& chapter,
                                          const LayoutConfig& config,
                                          absl::FunctionRef<void(const layout::BoxFragment&)> each_page) {
  VESK_CHECK(for_each_page(engine, chapter.source.tree, config, [&](layout::BoxFragment page, const PageStart& start) {
    // The visitor sees the page first, because add_page takes it over and drops it once enough are
    // kept.
    each_page(page);
    chapter.add_page(std::move(page), start);
  }));
  // True only for a chapter of more than 128 pages. The measurements have to be taken out before
  // the context forgets them below.
  if (chapter.pages.size() < chapter.page_count()) {
    chapter.measurements = engine.block_context().keep_measurements(chapter.source.tree);
  }
  // Only a chapter that lays pages out again reads them, and it keeps its own.
  engine.block_context().forget_measurements();
  return {};
}

std::expected<std::shared_ptr<const PaginatedChapter>, std::string> paginate_chapter(RuntimeFragmentEngine& engine,
                                                                                     const ChapterInputs& chapter,
                                                                                     const LayoutConfig& config) {
  // The inputs are const here, so the chapter keeps the styles it came with, whatever its first
  // paragraph says.
  VESK_TRY(source, build_chapter_source(engine, chapter));
  auto paginated = std::make_shared<PaginatedChapter>(unpaginated(std::move(source), chapter));
  VESK_CHECK(paginate(engine, *paginated, config, [](const layout::BoxFragment&) {}));
  return paginated;
}

}  // namespace vesk::runtime
