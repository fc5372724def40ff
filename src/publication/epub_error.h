#pragma once

#include <expected>
#include <string>
#include <utility>

namespace vesk::publication {

// Why a publication, or something in it, cannot be read.
struct EpubError {
  std::string message;

  bool operator==(const EpubError&) const = default;
};

template <typename T>
using EpubResult = std::expected<T, EpubError>;

[[nodiscard]] inline std::unexpected<EpubError> epub_error(std::string message) {
  return std::unexpected(EpubError{std::move(message)});
}

}  // namespace vesk::publication
