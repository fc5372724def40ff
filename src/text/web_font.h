// The compressed containers that the web gives fonts in, unpacked to the OpenType file that they hold. A container may
// be hostile: it is unpacked only while its tables stay inside the file and the font inside a bound.
#pragma once

#include "base/bytes.h"

namespace vesk::text {

// The OpenType or collection file in `file`: `file` itself unless it is WOFF or WOFF2, else what it unpacks to, or
// nothing when it is damaged or would unpack to more than the largest font file taken from a book.
SharedBytes unpack_web_font(const SharedBytes& file);

}  // namespace vesk::text
