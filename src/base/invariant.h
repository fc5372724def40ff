// Our own bugs are invariant stops: an exception that only an export or the top of a reader thread catches, so that the
// host's process lives on. No book, font or request may cause one.
#pragma once

#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string_view>

namespace vesk {

class InvariantStop : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// `what` says what should have been true, as in "node id is inside its tree".
[[noreturn]] void invariant_stop(std::string_view what);

inline void invariant(bool holds, std::string_view what) {
  if (!holds) [[unlikely]]
    invariant_stop(what);
}

// Indexing for an id that was made somewhere else.
template <typename Sequence>
decltype(auto) checked_at(Sequence&& sequence, std::size_t index, std::string_view what = "index is inside its table") {
  invariant(index < std::size(sequence), what);
  return sequence[index];
}

}  // namespace vesk
