#pragma once

#include "base/bytes.h"
#include "support/book_builder.h"

namespace vesk::fuzz {

// A book with a little of everything that a call can ask about. Its chapters are one.xhtml to five.xhtml: the second is
// vertical, the third is out of the linear order, the fourth is empty and the fifth is beyond repair.
testing::BookBuilder small_book();

// Nothing is deflated, which would take longer than the engine needs for the whole book.
Bytes stored_archive(std::vector<testing::ZipEntry> entries, const testing::ZipOptions& options = {});

}  // namespace vesk::fuzz
