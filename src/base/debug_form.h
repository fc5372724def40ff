// How values are written inside messages and traces. A room adds `debug_form` overloads for its own types, in their
// namespace, and optionals and lists of them then work too.
#pragma once

#include <concepts>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vesk {

// Puts a text between double quotes, with \\, \", \t, \r, \n, \0 and \u{hex} for what cannot be seen. Invalid UTF-8
// shows as U+FFFD. It is an object so that a std::string argument cannot bring std::quoted in its place.
inline constexpr struct Quoted {
  std::string operator()(std::string_view text) const;
} quoted;

// The shortest decimal form, always with a point: "1.5", "2.0".
std::string debug_form(double value);
std::string debug_form(float value);

inline std::string debug_form(std::string_view text) { return quoted(text); }

template <std::integral T>
std::string debug_form(T value) {
  if constexpr (std::same_as<T, bool>) {
    return value ? "true" : "false";
  } else {
    return std::to_string(value);
  }
}

// "None" or "Some(12)".
template <typename T>
std::string debug_form(const std::optional<T>& value) {
  return value ? "Some(" + debug_form(*value) + ")" : "None";
}

// "[1.0, 2.5]".
template <typename Sequence>
std::string debug_list(const Sequence& values) {
  std::string list;
  for (const auto& value : values) list += (list.empty() ? "" : ", ") + debug_form(value);
  return "[" + list + "]";
}

}  // namespace vesk
