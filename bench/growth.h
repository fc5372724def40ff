#pragma once

#include "bench/table.h"

namespace vesk::bench {

// Rows for made-up books that grow in one direction each: ten times the input may take fifteen times as long.
void add_growth_rows(Table& table);

}  // namespace vesk::bench
