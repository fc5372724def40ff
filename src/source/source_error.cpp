/*
 * Words each kind of failure as one message, quoting the detail for malformed or undecodable text
 * and the numeric limit for depth and node count.
 */
#include "source/source_error.h"

#include <fmt/core.h>

#include "base/invariant.h"

namespace vesk::source {

std::string SourceError::message() const {
  switch (kind) {
    case Kind::InvalidXhtml: return fmt::format("invalid XHTML: {}", detail);
    case Kind::NestingTooDeep:
      return fmt::format("XHTML nesting depth exceeds the {}-element safety limit", kMaxElementDepth);
    case Kind::TooManyNodes: return fmt::format("XHTML node count exceeds the {}-node safety limit", kMaxNodeCount);
    case Kind::UnknownEncoding: return fmt::format("text encoding \"{}\" is not one that can be decoded", detail);
    case Kind::TooMuchExpansion: return "XHTML entity expansion exceeds its safety limit";
  }
  // The switch names all five kinds, so only a value outside the enum gets here.
  invariant_stop("source error has a known kind");
}

}  // namespace vesk::source
