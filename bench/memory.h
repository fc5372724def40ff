// What the process holds, as Linux and its C library tell it.
#pragma once

#include <functional>

namespace vesk::bench {

// Gives the pages of freed memory back to the system.
void release_free_memory();

// How far the resident set rises, in bytes, while `work` runs.
double peak_resident_growth(const std::function<void()>& work);

// The bytes that are allocated and not yet freed.
double heap_in_use();

}  // namespace vesk::bench
