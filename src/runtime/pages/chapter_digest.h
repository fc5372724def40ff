// What a revision keeps of a chapter's pages once their fragments are gone.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <absl/container/flat_hash_map.h>

#include "runtime/pages/page_text.h"

namespace vesk::runtime {

struct PaginatedChapter;

struct ChapterDigest {
  std::vector<SearchPageText> pages;
  // For the ids of boxes and images: the first page on which the element has a height, else its first page at all. A
  // section whose heading has moved on leaves an empty box behind.
  absl::flat_hash_map<std::string, std::size_t> page_anchors;
};

ChapterDigest digest_chapter(const PaginatedChapter& chapter);

}  // namespace vesk::runtime
