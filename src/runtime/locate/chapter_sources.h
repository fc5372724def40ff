// A publication's chapters as locators see them. Each is indexed when it is first needed, and stays so.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "publication/loaded_document.h"
#include "runtime/locate/chapter_file.h"
#include "runtime/locate/source_index.h"

namespace vesk::runtime {

class ChapterSources {
 public:
  explicit ChapterSources(publication::LoadedEpubDocument& document)
      : document_(document), indexes_(document.chapters().size()) {}

  std::string href_of(std::size_t chapter_index) const {
    return std::string(chapter_file_href(document_, chapter_index));
  }

  // Never null. Fails when the chapter's text cannot be read.
  LocatorResult<const RuntimeSourceChapterIndex*> ensure_source_chapter_index(std::size_t chapter_index);

  // Canonicalises the locator and checks it against its chapter, which is not read for a bare href.
  LocatorResult<CanonicalSourceLocator> validate_source_locator(RuntimeSourceLocator locator);

 private:
  publication::LoadedEpubDocument& document_;
  std::vector<std::unique_ptr<const RuntimeSourceChapterIndex>> indexes_;
};

}  // namespace vesk::runtime
