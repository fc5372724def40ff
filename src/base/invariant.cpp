/*
 * Throws from one place, with the message copied into the exception.
 */
#include "base/invariant.h"

#include <string>

namespace vesk {

void invariant_stop(std::string_view what) { throw InvariantStop(std::string(what)); }

}  // namespace vesk
