// From a position in the source to a page of a revision, and back. Neither way lays anything out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "runtime/locate/chapter_sources.h"
#include "runtime/pages/built_layout.h"

namespace vesk::runtime {

struct PagePosition {
  std::size_t page_index = 0;
  std::size_t spread_index = 0;

  bool operator==(const PagePosition&) const = default;
};

struct RuntimeSourceLocatorResolution {
  RuntimeSourceLocator locator;  // Canonical.
  // None while the position is pending: it exists, but this revision shows it on no page.
  std::optional<PagePosition> position;
  bool chapter_in_revision = false;
};

LocatorResult<RuntimeSourceLocatorResolution> resolve_source_locator(ChapterSources& sources,
                                                                     const FragmentBuiltLayout& layout,
                                                                     RuntimeSourceLocator locator);

// The page of the run that shows the point, else of the run before it in its text node, else of the one after. None
// when the node is hidden or was lifted out, or the point lies after all that is shown of it.
std::optional<std::size_t> project_source_point(const FragmentBackendChapter& chapter, const RuntimeSourcePoint& point);

// A position from which the page's text can be found again in any layout.
struct RuntimePageReadingAnchor {
  // The source point where the page's text begins, with that point's progression; for a page without text, only the
  // page's own progression through its chapter.
  RuntimeSourceLocator locator;
  PagePosition position;
};

std::expected<RuntimePageReadingAnchor, std::string> get_page_reading_anchor(ChapterSources& sources,
                                                                             const FragmentBuiltLayout& layout,
                                                                             std::size_t page);

}  // namespace vesk::runtime
