#include "support/corpus.h"

#include <algorithm>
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
  for (const auto& entry : std::filesystem::directory_iterator(books_folder())) {
    if (entry.path().extension() == ".epub") names.push_back(entry.path().filename().string());
  }
  std::ranges::sort(names);
  return names;
}

Bytes read_book(std::string_view name) { return read_file((books_folder() / name).string()); }

Bytes read_file(const std::string& path) {
  Bytes bytes(std::filesystem::file_size(path));
  std::ifstream file(path, std::ios::binary);
  file.exceptions(std::ios::failbit);
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

}  // namespace vesk::testing
