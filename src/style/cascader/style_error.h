// Why a chapter cannot be cascaded. CSS that does not parse is never a reason: it is dropped.
#pragma once

#include <expected>
#include <string>

namespace vesk::style {

struct StyleError {
  std::string message;
};

template <typename T>
using StyleResult = std::expected<T, StyleError>;

}  // namespace vesk::style
