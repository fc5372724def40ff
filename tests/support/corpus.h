// Real books, from the folder that the environment variable VESK_BOOKS names. None is kept in the repository.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/bytes.h"

#define VESK_SKIP_WITHOUT_BOOKS() \
  if (::vesk::testing::book_names().empty()) GTEST_SKIP() << "VESK_BOOKS names no folder of books"

namespace vesk::testing {

// The sanitizers make reading a book several times slower.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
inline constexpr bool kSanitized = __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
inline constexpr bool kSanitized = false;
#endif

// The file names of the books, sorted; none when the variable is not set.
std::vector<std::string> book_names();

// Those, or one placeholder when there are none, so that a test over the books is skipped rather than missing.
std::vector<std::string> book_names_or_placeholder();

// A test's name for a book: its file name without the extension, with "_" for what a name cannot hold.
std::string book_test_name(const ::testing::TestParamInfo<std::string>& book);

// `name` is relative to the folder, as "novel-moby-dick.epub" or "refused/ja-vertical-kusamakura.epub".
Bytes read_book(std::string_view name);

// Throws when the file cannot be read.
Bytes read_file(const std::string& path);

}  // namespace vesk::testing
