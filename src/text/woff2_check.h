// What a WOFF2 file must be for its decoder to take it without complaint: the header, the directories and the tables
// that the decoder looks into are checked here first, so that a damaged file is refused quietly.
#pragma once

#include <cstddef>

#include "base/bytes.h"

namespace vesk::text {

// False where the decoder would fail on the file with a message of its own, and where its tables would unpack to more
// than `largest_unpacked` bytes. True does not promise that it decodes.
bool is_sound_woff2(ByteSpan file, std::size_t largest_unpacked);

}  // namespace vesk::text
