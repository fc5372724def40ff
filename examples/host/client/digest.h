#pragma once

#include <string>

#include "host/client/records.h"

namespace vesk::host {

Digest sha256(ByteView bytes);

/// In lower case.
std::string to_hex(const Digest& digest);

}  // namespace vesk::host
