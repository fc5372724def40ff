// The fuzz targets. Each takes any bytes, and throws when the engine breaks a promise; the sanitizers see to the rest.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "base/bytes.h"

namespace vesk::fuzz {

struct Target {
  std::string_view name;
  void (*run)(ByteSpan input);
  // Seeds that are binary, and so better read as the code that makes them. Those that are text are in seeds/.
  std::vector<Bytes> (*make_seeds)() = [] { return std::vector<Bytes>(); };
};

extern const Target kArchive, kXhtml, kCss, kRequest, kFont, kChapter, kCalls;

std::span<const Target* const> targets();

}  // namespace vesk::fuzz
