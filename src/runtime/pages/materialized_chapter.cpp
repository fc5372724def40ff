#include "runtime/pages/materialized_chapter.h"

#include <algorithm>

#include "base/result.h"
#include "paint/walk.h"

namespace vesk::runtime {
namespace {

constexpr std::size_t kScalesKeptPerPage = 2;

}  // namespace

MaterializedChapter::MaterializedChapter(PaginatedChapter chapter, std::span<const SearchPageText> texts,
                                         LayoutConfig config, const render::PaintFamilyPolicy& families)
    : chapter_(std::move(chapter)),
      texts_(texts),
      config_(std::move(config)),
      families_(families),
      pages_(chapter_.pages.size()) {}

const PageArtifact& MaterializedChapter::artifact(std::size_t page) {
  std::optional<PageArtifact>& kept = checked_at(pages_, page).artifact;
  if (!kept) kept.emplace(chapter_, page, texts_[page], config_);
  return *kept;
}

std::expected<std::shared_ptr<const render::DisplayCommands>, std::string> MaterializedChapter::commands_for(
    std::size_t page, double scale) {
  std::vector<Painted>& painted = checked_at(pages_, page).painted;
  if (const auto kept = std::ranges::find(painted, scale, &Painted::scale); kept != painted.end()) {
    return kept->commands;
  }
  VESK_TRY(commands, paint_page(page, scale));
  if (painted.size() == kScalesKeptPerPage) painted.erase(painted.begin());
  painted.push_back({scale, std::make_shared<const render::DisplayCommands>(std::move(commands))});
  return painted.back().commands;
}

std::expected<render::DisplayCommands, std::string> MaterializedChapter::paint_page(std::size_t page,
                                                                                    double scale) const {
  const Rect content = config_.content_box();
  paint::FragmentPaintContext context{.family_policy = &families_, .device_scale = scale};
  if (chapter_.vertical) context.vertical_column = {.right = content.right(), .top = content.y};
  render::DisplayCommands commands;
  VESK_CHECK(paint::append_fragment_display_commands(commands, chapter_.source, chapter_.pages[page], context,
                                                     chapter_.vertical ? Point{} : content.origin()));
  return commands;
}

}  // namespace vesk::runtime
