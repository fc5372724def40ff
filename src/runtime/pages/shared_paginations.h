// The chapters that live revisions hold paginated, so that a revision in the same layout takes them as they are and
// does not lay them out a second time. It keeps none of them alive: a chapter is found here only while some revision
// keeps its fragments.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "runtime/layout_config.h"
#include "runtime/pages/chapter_digest.h"
#include "runtime/pages/pagination.h"

namespace vesk::runtime {

struct SharedChapter {
  std::shared_ptr<const PaginatedChapter> pages;  // Null when no revision has them.
  std::shared_ptr<const ChapterDigest> digest;    // Null when no revision has it any more.
};

class SharedPaginations {
 public:
  // Of a live revision that has that chapter's fragments in a layout that gives the same pages.
  SharedChapter find(const LayoutConfig& config, std::size_t chapter_index) const;
  void offer(const LayoutConfig& config, std::size_t chapter_index, const SharedChapter& chapter);

 private:
  struct Entry {
    LayoutConfig config;
    std::size_t chapter_index = 0;
    std::weak_ptr<const PaginatedChapter> pages;
    std::weak_ptr<const ChapterDigest> digest;
  };

  // Few: a revision keeps the fragments of a few chapters only.
  std::vector<Entry> entries_;
};

}  // namespace vesk::runtime
