// Lowering: a frame's display commands become primitives at the device's scale.
#pragma once

#include <span>

#include "render/display_command.h"
#include "render/lower/image_sizes.h"
#include "render/primitive.h"

namespace vesk::render {

// Fails only for a scale that is not finite and positive.
PaintResult<PrimitiveList> lower(std::span<const DisplayCommand> commands, ImageSizeLookup image_size, double scale);

}  // namespace vesk::render
