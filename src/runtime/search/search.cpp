/*
 * Runs one searcher over the pages of each chapter in turn, so the query is folded only once. Each
 * hit is then checked against its chapter's source text, and gets a locator only if a traced range
 * reads there exactly as on the page.
 */
#include "runtime/search/search.h"

namespace vesk::runtime {
namespace {

// The whole hit where the source reads as the page does, or else its longest part that does.
std::optional<RuntimeSourceLocator> locator_of(ChapterSources& sources, std::size_t chapter_index,
                                               SearchResultDetail& hit) {
  // Without an index the hit is still reported, only with no locator.
  const auto index = sources.ensure_source_chapter_index(chapter_index);
  if (!index) return std::nullopt;
  for (std::optional<SearchSourceRange>* traced : {&hit.source, &hit.longest_part}) {
    if (*traced && (*index)->text_of((*traced)->range) == (*traced)->text) {
      return RuntimeSourceLocator{.href = sources.href_of(chapter_index), .source_range = std::move((*traced)->range)};
    }
  }
  return std::nullopt;
}

}  // namespace

std::vector<RuntimeSearchResult> search_revision(ChapterSources& sources, const FragmentBuiltLayout& layout,
                                                 const RuntimeSearchRequest& request) {
  std::vector<RuntimeSearchResult> results;
  // The searcher requires a query that is not empty.
  if (request.query.empty()) return results;
  const std::size_t limit = request.limit.value_or(SIZE_MAX);
  PageSearcher searcher(request);
  for (const FragmentBackendChapter& chapter : layout.chapters()) {
    for (std::size_t page = chapter.pages.first; page < chapter.pages.end() && results.size() < limit; ++page) {
      // The loop condition keeps this difference above zero. With a limit of 10 and 7 results so
      // far, the page may add 3.
      for (SearchResultDetail& hit : searcher.search_page(chapter.text_of(page), limit - results.size())) {
        // Moving the context out first is harmless, as `locator_of` reads only the hit's traced
        // ranges.
        results.push_back({.page_index = static_cast<std::uint32_t>(page),
                           .spread_index = static_cast<std::uint32_t>(layout.spreads().spread_index_for_page(page)),
                           .start = hit.start,
                           .end = hit.end,
                           .context = std::move(hit.context),
                           .locator = locator_of(sources, chapter.chapter_index, hit)});
      }
    }
  }
  return results;
}

}  // namespace vesk::runtime
