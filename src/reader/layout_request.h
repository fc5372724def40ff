#pragma once

#include "reader/error.h"
#include "reader/requests.h"
#include "runtime/layout_config.h"

namespace vesk::reader {

// Checks what the host asks for and works out the page from it. Two pages share a viewport only when it is at least as
// wide as it is high, and the host's overrides always win over the publication.
ReaderResult<runtime::LayoutConfig> layout_config(const ReaderLayout& layout);

}  // namespace vesk::reader
