/*
 * Serves the artifacts and display commands of pages from a small cache. Both requests go through
 * recall, which finds the page or builds it, laying it out again if the chapter does not keep its
 * fragments, and leaves it at the back of the list. Commands are painted when the page has none
 * yet for the scale. Results are handed out as shared pointers, so they outlive the cache entry
 * they came from.
 */
#include "runtime/pages/materialized_chapter.h"

#include <algorithm>

#include "base/result.h"
#include "paint/walk.h"
#include "runtime/fonts/fragment_engine.h"

namespace vesk::runtime {
namespace {

// A spread and those on both sides of it.
constexpr std::size_t kPagesKept = 6;
constexpr std::size_t kScalesKeptPerPage = 2;

}  // namespace

MaterializedChapter::MaterializedChapter(RuntimeFragmentEngine& engine, std::shared_ptr<const PaginatedChapter> chapter,
                                         std::shared_ptr<const ChapterDigest> digest, LayoutConfig config)
    : engine_(&engine), chapter_(std::move(chapter)), digest_(std::move(digest)), config_(std::move(config)) {
  invariant(chapter_ != nullptr, "a materialised chapter has its pages");
  invariant(digest_ != nullptr, "a materialised chapter has the texts of its pages");
}

std::expected<std::shared_ptr<const PageArtifact>, std::string> MaterializedChapter::artifact(std::size_t page) {
  VESK_TRY(recalled, recall(page));
  return recalled->artifact;
}

std::expected<std::shared_ptr<const render::DisplayCommands>, std::string> MaterializedChapter::commands_for(
    std::size_t page, double scale) {
  VESK_TRY(recalled, recall(page));
  std::vector<Painted>& painted = recalled->painted;
  if (const auto kept = std::ranges::find(painted, scale, &Painted::scale); kept != painted.end()) {
    return kept->commands;
  }
  VESK_TRY(commands, paint_page(*recalled, scale));
  // The scale that was painted first goes, even if it was asked for last, because a hit does not
  // reorder this list.
  if (painted.size() == kScalesKeptPerPage) painted.erase(painted.begin());
  painted.push_back({scale, std::make_shared<const render::DisplayCommands>(std::move(commands))});
  return painted.back().commands;
}

// The pointer is good only until the next call, which may shift the pages or make the vector grow.
std::expected<MaterializedChapter::FragmentBackendPage*, std::string> MaterializedChapter::recall(std::size_t page) {
  if (const auto kept = std::ranges::find(recent_pages_, page, &FragmentBackendPage::index);
      kept != recent_pages_.end()) {
    // Moves the page to the back and keeps the others in order: with b found, a, b, c becomes a,
    // c, b.
    std::rotate(kept, kept + 1, recent_pages_.end());
    return &recent_pages_.back();
  }
  FragmentBackendPage recalled{.index = page};
  if (chapter_->kept_page(page) == nullptr) {
    // An error returns from here before the cache is touched, so no page is dropped for one that
    // failed.
    VESK_ASSIGN(recalled.laid_out_again, lay_out_page(*engine_, *chapter_, config_, page));
  }
  // The page's text stays where the revision keeps it, and lives as long as the artifact that reads it.
  std::shared_ptr<const PackedPageText> text(digest_, &checked_at(digest_->pages, page));
  // The artifact reads the fragment while it is being made and keeps no reference to it, so
  // `recalled` can be moved into the list afterwards.
  recalled.artifact = std::make_shared<PageArtifact>(*chapter_, fragment(recalled), std::move(text), config_);
  if (recent_pages_.size() == kPagesKept) recent_pages_.erase(recent_pages_.begin());
  recent_pages_.push_back(std::move(recalled));
  return &recent_pages_.back();
}

const layout::BoxFragment& MaterializedChapter::fragment(const FragmentBackendPage& page) const {
  if (page.laid_out_again) return *page.laid_out_again;
  // Not null, because recall fills `laid_out_again` for a page that the chapter does not keep.
  return *chapter_->kept_page(page.index);
}

std::expected<render::DisplayCommands, std::string> MaterializedChapter::paint_page(const FragmentBackendPage& page,
                                                                                    double scale) const {
  const Rect content = config_.content_box();
  // What the frame's clip lets show.
  paint::FragmentPaintContext context{.family_policy = &engine_->paint_family_policy(),
                                      .device_scale = scale,
                                      .visible_left = 0,
                                      .visible_right = config_.page_width};
  // A vertical chapter is placed by its column, whose right edge and top already include the
  // margins, so the origin passed below is zero.
  if (chapter_->vertical) {
    context.vertical_column = {.right = content.right(), .top = content.y};
    context.visible_top = 0;
    context.visible_bottom = config_.page_height;
  }
  render::DisplayCommands commands;
  VESK_CHECK(paint::append_fragment_display_commands(commands, chapter_->source, fragment(page), context,
                                                     chapter_->vertical ? Point{} : content.origin()));
  return commands;
}

}  // namespace vesk::runtime
