// The paint of one box, in the order of CSS: shadows, background, borders.
#pragma once

#include "render/display_command.h"
#include "render/lower/image_sizes.h"
#include "render/primitive.h"

namespace vesk::render {

void lower_block(Primitives& out, const command::Block& block, ImageSizeLookup image_size);

}  // namespace vesk::render
