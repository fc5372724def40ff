/*
 * Lists and reads the books of a folder named by the environment, and makes test names from their
 * file names. The variable is read again on each call, and an unset one counts as an empty path,
 * for which the listing is empty.
 */
#include "support/corpus.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace vesk::testing {
namespace {

std::filesystem::path books_folder() {
  const char* folder = std::getenv("VESK_BOOKS");
  return folder ? folder : "";
}

}  // namespace

std::vector<std::string> book_names() {
  std::vector<std::string> names;
  if (books_folder().empty()) return names;
  // Does not go into subfolders, though `read_book` can reach a book there.
  for (const auto& entry : std::filesystem::directory_iterator(books_folder())) {
    if (entry.path().extension() == ".epub") names.push_back(entry.path().filename().string());
  }
  // The iterator's order is unspecified, so sorting keeps the tests' order stable.
  std::ranges::sort(names);
  return names;
}

std::vector<std::string> book_names_or_placeholder() {
  const std::vector<std::string> names = book_names();
  return names.empty() ? std::vector<std::string>{"none"} : names;
}

std::string book_test_name(const ::testing::TestParamInfo<std::string>& book) {
  std::string name = book.param.substr(0, book.param.rfind('.'));
  // The cast is needed because `isalnum` is undefined for negative values, which bytes beyond
  // ASCII can have.
  std::ranges::replace_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
}

Bytes read_book(std::string_view name) { return read_file((books_folder() / name).string()); }

Bytes read_file(const std::string& path) {
  Bytes bytes(std::filesystem::file_size(path));
  std::ifstream file(path, std::ios::binary);
  // Throws at once if opening has failed, and makes a short read throw below.
  file.exceptions(std::ios::failbit);
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

}  // namespace vesk::testing
