/*
 * Checks locators against chapter indexes that are built on demand and kept in one slot per spine
 * position, so a returned pointer holds for as long as the ChapterSources does.
 */
#include "runtime/locate/chapter_sources.h"

#include "base/invariant.h"
#include "base/result.h"

namespace vesk::runtime {

LocatorResult<const RuntimeSourceChapterIndex*> ChapterSources::ensure_source_chapter_index(std::size_t chapter_index) {
  auto& index = checked_at(indexes_, chapter_index, "chapter is in the spine");
  if (!index) {
    auto chapter = document_.parsed_chapter(chapter_index);
    // The slot stays empty on failure, so the next call tries the chapter again.
    if (!chapter) {
      return std::unexpected(RuntimeSourceLocatorError{RuntimeSourceLocatorErrorKind::SourceUnavailable,
                                                       std::move(chapter.error().message)});
    }
    index = std::make_unique<const RuntimeSourceChapterIndex>((*chapter)->parse);
  }
  return index.get();
}

LocatorResult<CanonicalSourceLocator> ChapterSources::validate_source_locator(RuntimeSourceLocator locator) {
  // This comes first, for it yields the chapter index whose text the selectors are checked
  // against.
  VESK_TRY(canonical, canonicalize_source_locator(document_, std::move(locator)));
  if (canonical.locator.selector_kind() != SelectorKind::HrefOnly) {
    VESK_TRY(index, ensure_source_chapter_index(canonical.chapter_index));
    VESK_CHECK(index->validate_source_selectors(canonical.locator));
  }
  return std::move(canonical);
}

}  // namespace vesk::runtime
