// How every measurement reads a book: on a phone's screen, with a Latin, a Japanese and an Arabic face pinned.
#pragma once

#include <span>
#include <stdexcept>
#include <utility>

#include "host/client/book_reader.h"

namespace vesk::bench {

// The value of a result. An error is thrown, which fails the measurement.
template <class T, class Error>
T must(std::expected<T, Error> result) {
  if (!result) throw std::runtime_error(result.error().message);
  if constexpr (!std::is_void_v<T>) return std::move(*result);
}

std::span<const host::PinnedFace> pinned_faces();
host::Layout phone_layout();

host::BookReader open_book(host::ByteView epub, const host::Locator& locator = {});
void lay_out_whole_book(host::BookReader& reader);

}  // namespace vesk::bench
