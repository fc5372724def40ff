// How lowering learns the size of a background image.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <absl/functional/function_ref.h>

namespace vesk::render {

struct PixelSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// Gives nothing for an image that is missing or whose size is unknown; such an image is not drawn.
using ImageSizeLookup = absl::FunctionRef<std::optional<PixelSize>(std::string_view href)>;

}  // namespace vesk::render
