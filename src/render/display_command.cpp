/*
 * Finds the images that a list of commands refers to, in image commands and in block backgrounds.
 * Each href is listed once, in sorted order, while the count takes in repeats: a, b, a gives two
 * hrefs and a count of 3.
 */
#include "render/display_command.h"

#include <set>
#include <string_view>

namespace vesk::render {
namespace {

const std::string* image_of(const DisplayCommand& command) {
  if (const auto* image = std::get_if<command::Image>(&command)) return &image->href;
  const auto* block = std::get_if<command::Block>(&command);
  if (block && block->paint.background && block->paint.background->image) return &*block->paint.background->image;
  return nullptr;
}

}  // namespace

DisplayListResourceRefs summarize_display_list_resource_refs(std::span<const DisplayCommand> commands) {
  std::set<std::string_view> hrefs;
  std::size_t count = 0;
  for (const DisplayCommand& command : commands) {
    if (const std::string* href = image_of(command)) {
      hrefs.insert(*href);
      ++count;
    }
  }
  return {{hrefs.begin(), hrefs.end()}, count};
}

}  // namespace vesk::render
