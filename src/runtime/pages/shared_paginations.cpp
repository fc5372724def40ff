/*
 * Lets chapters that are already paginated or materialized be used again for the same chapter
 * index and layout. Entries hold weak pointers, so being listed here keeps nothing alive, and a
 * lookup gives a result only while someone else still owns it. Expired entries are removed when
 * something new is offered.
 */
#include "runtime/pages/shared_paginations.h"

#include <algorithm>

#include "runtime/pages/materialized_chapter.h"

namespace vesk::runtime {
namespace {

// Whether the first page stands alone in a spread changes the spreads, never the pages.
bool same_pages(LayoutConfig a, LayoutConfig b) {
  // Both configs are copies, so the flag can be levelled without touching the caller's.
  a.first_page_alone = b.first_page_alone = false;
  return a == b;
}

}  // namespace

SharedChapter SharedPaginations::find(const LayoutConfig& config, std::size_t chapter_index) const {
  for (const Entry& entry : entries_) {
    if (entry.chapter_index != chapter_index || !same_pages(entry.config, config)) continue;
    // An expired entry is passed over and the search goes on. The digest is locked separately and
    // may be null though the pages live.
    if (auto pages = entry.pages.lock()) return {std::move(pages), entry.digest.lock()};
  }
  return {};
}

void SharedPaginations::offer(const LayoutConfig& config, std::size_t chapter_index, const SharedChapter& chapter) {
  std::erase_if(entries_, [](const Entry& entry) { return entry.pages.expired(); });
  if (!find(config, chapter_index).pages) entries_.push_back({config, chapter_index, chapter.pages, chapter.digest});
}

std::shared_ptr<MaterializedChapter> SharedPaginations::find_materialized(const LayoutConfig& config,
                                                                          std::size_t chapter_index,
                                                                          const PaginatedChapter& pages,
                                                                          const ChapterDigest& digest) const {
  for (const MaterializedEntry& entry : materialized_) {
    // Here the whole config has to match, the lone first page included, and the chapter must also
    // stem from these very pages and digest.
    if (entry.chapter_index != chapter_index || !(entry.config == config)) continue;
    if (auto chapter = entry.chapter.lock(); chapter && chapter->made_from(pages, digest)) return chapter;
  }
  return nullptr;
}

void SharedPaginations::offer_materialized(const LayoutConfig& config, std::size_t chapter_index,
                                           const std::shared_ptr<MaterializedChapter>& chapter) {
  std::erase_if(materialized_, [](const MaterializedEntry& entry) { return entry.chapter.expired(); });
  materialized_.push_back({config, chapter_index, chapter});
}

}  // namespace vesk::runtime
