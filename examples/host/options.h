#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "host/client/pinned_face.h"
#include "host/client/records.h"

namespace vesk::host {

struct FaceOption {
  std::filesystem::path file;
  FontRole role = FontRole::Serif;
  std::string language;
};

/// Counted from 1, both ends included.
struct PageRange {
  std::size_t first = 1;
  std::size_t last = std::numeric_limits<std::size_t>::max();
};

struct Options {
  std::filesystem::path book;
  std::filesystem::path output = "pages";
  PageRange pages;
  Layout layout;
  std::vector<FaceOption> faces;
  bool digest = false;  ///< Print a digest of the pages in place of writing them.
};

/// When there is nothing to go on with, it has printed the help or the complaint, and gives the exit status.
std::expected<Options, int> parse_options(int argc, const char* const* argv);

}  // namespace vesk::host
