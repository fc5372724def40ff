// The rules of UAX #9 that work on one isolating run sequence: those for weak types, brackets and neutrals.
#pragma once

#include <cstdint>
#include <span>

#include "text/unicode.h"

namespace vesk::tessel {

constexpr bool is_isolate_initiator(text::BidiClass c) {
  return c == text::BidiClass::LRI || c == text::BidiClass::RLI || c == text::BidiClass::FSI;
}

constexpr text::BidiClass direction_of(std::uint8_t level) {
  return level % 2 == 0 ? text::BidiClass::L : text::BidiClass::R;
}

struct IsolatingRunSequence {
  std::span<const char32_t> text;
  std::span<text::BidiClass> classes;  // one for each character
  // Each L or R.
  text::BidiClass embedding;
  text::BidiClass sos;
  text::BidiClass eos;
};

// Leaves only the classes L, R, EN and AN.
void resolve_classes(const IsolatingRunSequence& sequence);

}  // namespace vesk::tessel
