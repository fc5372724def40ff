// Errors are values: a function that bad input can defeat returns std::expected, and these macros pass its error up.
#pragma once

#include <expected>
#include <utility>

// Declares `name` as the value of `expression`, or returns its error.
#define VESK_TRY(name, ...)                                     \
  auto name##_or_error = (__VA_ARGS__);                         \
  if (!name##_or_error) [[unlikely]]                            \
    return std::unexpected(std::move(name##_or_error).error()); \
  auto& name = *name##_or_error

// Assigns the value of `expression` to something that exists already, or returns its error.
#define VESK_ASSIGN(target, ...)          \
  do {                                    \
    VESK_TRY(vesk_assigned, __VA_ARGS__); \
    target = std::move(vesk_assigned);    \
  } while (false)

// Returns the error of `expression`, if it has one, and drops its value.
#define VESK_CHECK(...)                                                \
  do {                                                                 \
    if (auto vesk_checked = (__VA_ARGS__); !vesk_checked) [[unlikely]] \
      return std::unexpected(std::move(vesk_checked).error());         \
  } while (false)
