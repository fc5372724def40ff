#include "runtime/pages/materialized_chapter.h"

#include <algorithm>

#include "base/result.h"
#include "paint/walk.h"

namespace vesk::runtime {
namespace {

// A spread and those on both sides of it.
constexpr std::size_t kPagesKept = 6;
constexpr std::size_t kScalesKeptPerPage = 2;

}  // namespace

MaterializedChapter::MaterializedChapter(PaginatedChapter chapter, std::span<const PackedPageText> texts,
                                         LayoutConfig config, const render::PaintFamilyPolicy& families)
    : chapter_(std::move(chapter)), texts_(texts), config_(std::move(config)), families_(families) {}

std::shared_ptr<const PageArtifact> MaterializedChapter::artifact(std::size_t page) { return recall(page).artifact; }

std::expected<std::shared_ptr<const render::DisplayCommands>, std::string> MaterializedChapter::commands_for(
    std::size_t page, double scale) {
  std::vector<Painted>& painted = recall(page).painted;
  if (const auto kept = std::ranges::find(painted, scale, &Painted::scale); kept != painted.end()) {
    return kept->commands;
  }
  VESK_TRY(commands, paint_page(page, scale));
  if (painted.size() == kScalesKeptPerPage) painted.erase(painted.begin());
  painted.push_back({scale, std::make_shared<const render::DisplayCommands>(std::move(commands))});
  return painted.back().commands;
}

MaterializedChapter::FragmentBackendPage& MaterializedChapter::recall(std::size_t page) {
  if (const auto kept = std::ranges::find(recent_pages_, page, &FragmentBackendPage::index);
      kept != recent_pages_.end()) {
    std::rotate(kept, kept + 1, recent_pages_.end());
  } else {
    if (recent_pages_.size() == kPagesKept) recent_pages_.erase(recent_pages_.begin());
    recent_pages_.push_back(
        {page, std::make_shared<PageArtifact>(chapter_, page, checked_at(texts_, page).unpack(), config_)});
  }
  return recent_pages_.back();
}

std::expected<render::DisplayCommands, std::string> MaterializedChapter::paint_page(std::size_t page,
                                                                                    double scale) const {
  const Rect content = config_.content_box();
  // What the frame's clip lets show.
  paint::FragmentPaintContext context{
      .family_policy = &families_, .device_scale = scale, .visible_left = 0, .visible_right = config_.page_width};
  if (chapter_.vertical) context.vertical_column = {.right = content.right(), .top = content.y};
  render::DisplayCommands commands;
  VESK_CHECK(paint::append_fragment_display_commands(commands, chapter_.source, chapter_.pages[page], context,
                                                     chapter_.vertical ? Point{} : content.origin()));
  return commands;
}

}  // namespace vesk::runtime
