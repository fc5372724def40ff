// vesk_bench [--quick] [Google Benchmark's options] [BOOK...]

#include <exception>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "bench/books.h"
#include "bench/growth.h"
#include "bench/hostile.h"
#include "bench/table.h"

int main(int argc, char** argv) try {
  using namespace vesk::bench;

  // Comes first, as it takes Google Benchmark's own options out of `argv`.
  benchmark::Initialize(&argc, argv);
  std::vector<std::string> arguments(argv + 1, argv + argc);
  // Erasing returns how many were removed, so this both reads the flag and leaves only book paths.
  Table table(std::erase(arguments, "--quick") > 0 ? Effort::Quick : Effort::Full);

  add_book_rows(table, arguments);
  add_growth_rows(table);
  add_hostile_rows(table);
  // Until here measurements were only enlisted; this runs them and prints the rows.
  return table.run() ? 0 : 1;
} catch (const std::exception& error) {
  fmt::print(stderr, "vesk_bench: {}\n", error.what());
  return 1;
}
