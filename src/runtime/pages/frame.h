// A spread as one list of display commands for the whole viewport, in CSS px.
#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <vector>

#include "runtime/pages/built_layout.h"

namespace vesk::runtime {

struct PageArtifactFrame {
  std::vector<FragmentPageRef> pages;  // From left to right.
  render::DisplayCommands commands;
};

// `scale` is the one that the frame will be lowered with.
std::expected<PageArtifactFrame, std::string> compose_frame(FragmentBuiltLayout& layout, std::size_t spread,
                                                            double scale);

}  // namespace vesk::runtime
