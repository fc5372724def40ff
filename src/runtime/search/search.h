// Searches the pages of a revision.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/locate/chapter_sources.h"
#include "runtime/pages/built_layout.h"
#include "runtime/search/page_search.h"

namespace vesk::runtime {

struct RuntimeSearchResult {
  std::uint32_t page_index = 0;
  std::uint32_t spread_index = 0;
  PageAddress start;
  PageAddress end;
  std::string context;
  // A source range that a host can store; none for text that the source does not have in that form.
  std::optional<RuntimeSourceLocator> locator;
};

// In page order, and no further than the request's limit. A hit never spans two pages.
std::vector<RuntimeSearchResult> search_revision(ChapterSources& sources, const FragmentBuiltLayout& layout,
                                                 const RuntimeSearchRequest& request);

}  // namespace vesk::runtime
