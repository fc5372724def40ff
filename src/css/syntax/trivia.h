// Passes over comments and white space in CSS text that has not been tokenized.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/ascii.h"
#include "base/scanning.h"

namespace vesk::css {

// `at` itself when no comment starts there. One that is never closed runs to the end of the text.
constexpr std::size_t after_comment(std::string_view text, std::size_t at) {
  return text.substr(at).starts_with("/*") ? end_after(text, at + 2, "*/") : at;
}

constexpr std::size_t after_trivia(std::string_view text, std::size_t at) {
  while (at < text.size()) {
    const std::size_t next = is_ascii_whitespace(text[at]) ? at + 1 : after_comment(text, at);
    if (next == at) break;
    at = next;
  }
  return at;
}

}  // namespace vesk::css
