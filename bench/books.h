#pragma once

#include <span>
#include <string>

#include "bench/table.h"

namespace vesk::bench {

// Rows for real books: laying each out whole; opening and turning pages in the two longest; searching the longest, and
// the memory that reading it takes. Throws when a file is no book.
void add_book_rows(Table& table, std::span<const std::string> paths);

}  // namespace vesk::bench
