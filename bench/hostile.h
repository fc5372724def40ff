#pragma once

#include "bench/table.h"

namespace vesk::bench {

// The worst time and the worst peak memory of the hostile inputs, against budgets that hold for any of them.
void add_hostile_rows(Table& table);

}  // namespace vesk::bench
