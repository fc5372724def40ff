#include "bench/memory.h"

#include <malloc.h>

#include <fstream>
#include <stdexcept>
#include <string>

namespace vesk::bench {
namespace {

double peak_resident_bytes() {
  std::ifstream status("/proc/self/status");
  for (std::string word; status >> word;) {
    if (double kibibytes = 0; word == "VmHWM:" && status >> kibibytes) return kibibytes * 1024;
  }
  throw std::runtime_error("/proc/self/status gives no peak");
}

// Lowers the peak to what is resident now; see proc(5).
void reset_peak() {
  if (!(std::ofstream("/proc/self/clear_refs") << '5' << std::flush)) throw std::runtime_error("cannot reset the peak");
}

}  // namespace

void release_free_memory() { malloc_trim(0); }

double peak_resident_growth(const std::function<void()>& work) {
  // Pages that earlier measurements freed would be used again without being counted.
  release_free_memory();
  reset_peak();
  const double before = peak_resident_bytes();
  work();
  return peak_resident_bytes() - before;
}

double heap_in_use() {
  const struct mallinfo2 heap = mallinfo2();
  return static_cast<double>(heap.uordblks + heap.hblkhd);
}

}  // namespace vesk::bench
