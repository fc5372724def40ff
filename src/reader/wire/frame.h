// What every message has in common, whichever way it travels. docs/wire-format.md describes the whole format.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vesk::reader::wire {

// A message begins with an 8-byte tag, this version as a u32 and its own total length as a u64.
inline constexpr std::uint32_t kFrameVersion = 1;
inline constexpr std::size_t kTagLength = 8;

inline constexpr std::size_t kMaxMessageBytes = std::size_t{256} << 20;
inline constexpr std::size_t kMaxStringBytes = std::size_t{16} << 20;
inline constexpr std::size_t kMaxListItems = 1'000'000;
// An artifact also travels inside a background advance, so it leaves room for that message's other fields.
inline constexpr std::size_t kMaxArtifactBytes = kMaxMessageBytes - 1024;

}  // namespace vesk::reader::wire
