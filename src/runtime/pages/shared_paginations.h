// The chapters that live revisions hold paginated, so that a revision in the same layout takes them as they are and
// does not lay them out a second time. It keeps none of them alive: a chapter is found here only while some revision
// keeps its fragments. Revisions in exactly the same layout share the pages made of those fragments too, since a page's
// records and drawing can be as large as its fragments.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "runtime/layout_config.h"
#include "runtime/pages/chapter_digest.h"
#include "runtime/pages/pagination.h"

namespace vesk::runtime {

class MaterializedChapter;

struct SharedChapter {
  std::shared_ptr<const PaginatedChapter> pages;  // Null when no revision has them.
  std::shared_ptr<const ChapterDigest> digest;    // Null when no revision has it any more.
};

class SharedPaginations {
 public:
  // Of a live revision that has that chapter's fragments in a layout that gives the same pages.
  SharedChapter find(const LayoutConfig& config, std::size_t chapter_index) const;
  void offer(const LayoutConfig& config, std::size_t chapter_index, const SharedChapter& chapter);

  // Of a live revision in a layout equal to `config`, made from `pages` and the texts of `digest`. Null when there is
  // none.
  std::shared_ptr<MaterializedChapter> find_materialized(const LayoutConfig& config, std::size_t chapter_index,
                                                         const PaginatedChapter& pages,
                                                         const ChapterDigest& digest) const;
  void offer_materialized(const LayoutConfig& config, std::size_t chapter_index,
                          const std::shared_ptr<MaterializedChapter>& chapter);

 private:
  struct Entry {
    LayoutConfig config;
    std::size_t chapter_index = 0;
    std::weak_ptr<const PaginatedChapter> pages;
    std::weak_ptr<const ChapterDigest> digest;
  };

  struct MaterializedEntry {
    LayoutConfig config;
    std::size_t chapter_index = 0;
    std::weak_ptr<MaterializedChapter> chapter;
  };

  // Few: a revision keeps the fragments of a few chapters only.
  std::vector<Entry> entries_;
  std::vector<MaterializedEntry> materialized_;
};

}  // namespace vesk::runtime
