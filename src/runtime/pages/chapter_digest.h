// What a revision keeps of a chapter's pages once their fragments are gone.
#pragma once

#include <cstddef>
#include <expected>
#include <memory>
#include <string>
#include <vector>

#include <absl/container/flat_hash_map.h>

#include "runtime/pages/packed_page_text.h"
#include "runtime/pages/pagination.h"

namespace vesk::runtime {

struct ChapterDigest {
  std::vector<PackedPageText> pages;
  // For the ids of boxes and images: the first page on which the element has a height, else its first page at all. A
  // section whose heading has moved on leaves an empty box behind.
  absl::flat_hash_map<std::string, std::size_t> page_anchors;
};

struct DigestedChapter {
  std::shared_ptr<PaginatedChapter> pages;  // Never null.
  ChapterDigest digest;
};

// Lays the chapter out once for both.
std::expected<DigestedChapter, std::string> paginate_and_digest(RuntimeFragmentEngine& engine,
                                                                layout::ChapterFormattingTree source,
                                                                const ChapterInputs& chapter,
                                                                const LayoutConfig& config);

// The same for a chapter whose fragments are not wanted. It never holds more than one page of them.
std::expected<ChapterDigest, std::string> digest_chapter(RuntimeFragmentEngine& engine,
                                                         const layout::ChapterFormattingTree& source,
                                                         const LayoutConfig& config);

}  // namespace vesk::runtime
