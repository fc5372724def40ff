/*
 * Puts the pages of a spread side by side in one command list. The viewport is painted white
 * first; then each page, from left to right, moves the origin to its own place, paints its paper
 * and background, and adds its own commands under a clip. An unknown spread, or a page that fails
 * to be fetched or painted, ends the call with an error instead of a partial frame.
 */
#include "runtime/pages/frame.h"

#include <fmt/core.h>

#include "base/result.h"

namespace vesk::runtime {
namespace {

namespace command = render::command;
using render::round_coordinates;

// The papers of a pair meet in the middle of the gap.
Rect paper_of(const LayoutConfig& config, std::size_t side, std::size_t pages_in_spread) {
  // With pages 600 wide and a gap of 40, the left paper runs from 0 to 620 and the right one from
  // -20 to 600, each measured from its own page.
  const double half_gap = pages_in_spread == 2 ? config.spread_gap * 0.5 : 0;
  return {side == 0 ? 0 : -half_gap, 0, config.page_width + half_gap, config.page_height};
}

// What overflows a line may run on into the side margins, as a list marker hangs into the left one; the top and bottom
// margins belong to no page's text.
Rect clip_of(const LayoutConfig& config) {
  Rect clip = config.content_box();
  clip.x = 0;
  clip.width = config.page_width;
  return clip;
}

void append_background(render::DisplayCommands& commands, const layout::ChapterRecords& chapter, const Rect& paper,
                       const LayoutConfig& config) {
  commands.push_back(
      command::FillRect{round_coordinates(paper), chapter.body_background_color.value_or(render::kWhite)});
  if (chapter.body_background) {
    commands.push_back(
        command::Block{round_coordinates(config.content_box()), {.background = chapter.body_background}});
  }
}

}  // namespace

std::expected<PageArtifactFrame, std::string> compose_frame(FragmentBuiltLayout& layout, std::size_t spread,
                                                            double scale) {
  const LayoutConfig& config = layout.config();
  const PageRange pages = layout.spreads().spread_pages(spread);
  if (pages.count == 0) return std::unexpected(fmt::format("unknown spread index: {}", spread));

  PageArtifactFrame frame;
  render::DisplayCommands& commands = frame.commands;
  const Rect viewport{0, 0, config.viewport_width, config.viewport_height};
  commands.push_back(command::FillRect{round_coordinates(viewport), render::kWhite});
  for (std::size_t side = 0; side < pages.count; ++side) {
    VESK_TRY(page, layout.page(pages.first + side));
    VESK_TRY(content, page.commands_for(scale));
    commands.push_back(command::Save{});
    commands.push_back(command::Translate{render::round_coordinate(config.page_offset(side)), 0});
    // This comes before the clip, which ends at the page's width, while the paper may reach on
    // into the gap.
    append_background(commands, page.chapter->records(), paper_of(config, side, pages.count), config);
    commands.push_back(command::Save{});
    commands.push_back(command::Clip{round_coordinates(clip_of(config))});
    commands.insert(commands.end(), content->begin(), content->end());
    // One undoes the clip and the other the shift, so the next page is again placed from the
    // viewport's corner.
    commands.insert(commands.end(), 2, command::Restore{});
    frame.pages.push_back(std::move(page));
  }
  return frame;
}

}  // namespace vesk::runtime
