// Books, fonts and layout requests made to hurt a reading engine: bombs, damage, depth, size and cycles. None is larger
// than a megabyte unpacked. The tests read each through vesk.h and the benchmark times them.
#pragma once

#include <string>
#include <vector>

#include "host/client/calls.h"

namespace vesk::testing {

struct HostileInput {
  std::string name;
  host::Bytes epub;
  host::Layout layout = {};
  std::vector<host::PinnedFace> faces;  // Tinos alone, unless set
};

[[nodiscard]] std::vector<HostileInput> hostile_inputs();

// Those of them that are chapters whose pages cost far more than their size to turn to, each at a page of one pixel
// and at a phone's.
[[nodiscard]] std::vector<HostileInput> slow_turning_inputs();

// A small book that any sound engine reads.
[[nodiscard]] host::Bytes good_book();

struct HostileOutcome {
  host::Error error;                   // the first call's, or the status VESK_OK when every call gave pages
  std::vector<std::string> footnotes;  // the HTML of each note that a shown page refers to
};

// Opens the input, fetches what each spread lists and reads its notes, turns to the next spreads, lays out the whole
// book and turns once more there. The session ends before it returns.
[[nodiscard]] HostileOutcome read_hostile(const HostileInput& input);

}  // namespace vesk::testing
