// The order in which turning from chapter to chapter passes through the files of the spine. Each file that a linear
// item names comes once, where the first such item stands, and from its start: books repeat a file in the spine to list
// its sections, or list it early as non-linear and again later in the reading order.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "publication/loaded_document.h"
#include "reader/requests.h"

namespace vesk::reader {

class ReadingOrder {
 public:
  explicit ReadingOrder(const publication::LoadedEpubDocument& document);

  // The file on that side of a chapter's file, as the chapter that stands for it, which is the first item to name it.
  // A file that no linear item names has its neighbours by its own place in the spine.
  std::optional<std::size_t> adjacent(std::size_t chapter, ReaderAdjacentDirection direction) const;

 private:
  struct Stop {
    std::size_t place;    // in the spine
    std::size_t chapter;  // that stands for the file
  };

  std::vector<Stop> stops_;          // by place
  std::vector<std::size_t> places_;  // by chapter: where its file is read
};

}  // namespace vesk::reader
