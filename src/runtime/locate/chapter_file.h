// The file that a spine item stands for. Items that name one file stand for it alike, whatever fragments their hrefs
// add, so a locator, a note's key and a link's base name the file alone.
#pragma once

#include <cstddef>
#include <string_view>

#include "publication/loaded_document.h"

namespace vesk::runtime {

inline std::string_view chapter_file_href(const publication::LoadedEpubDocument& document, std::size_t position) {
  const std::string_view href = document.chapters()[document.chapter_of_file(position)].href;
  return href.substr(0, href.find('#'));
}

}  // namespace vesk::runtime
