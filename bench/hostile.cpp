#include "bench/hostile.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include <fmt/format.h>

#include "bench/memory.h"
#include "support/hostile_books.h"

namespace vesk::bench {
namespace {

constexpr double kMebibyte = 1 << 20;
constexpr double kTimeBudget = 5;
constexpr double kMemoryBudget = 512 * kMebibyte;

using Inputs = std::shared_ptr<const std::vector<testing::HostileInput>>;

// The library holds a copy of the book and of the fonts, which does not count.
double copies(const testing::HostileInput& input) {
  double bytes = static_cast<double>(input.epub.size());
  for (const host::PinnedFace& face : input.faces) bytes += static_cast<double>(face.bytes().size());
  return bytes;
}

// The greatest of `measure` over the inputs. Names the input that gave it, since the table cannot.
double worst(const Inputs& inputs, const char* what,
             const std::function<double(const testing::HostileInput&)>& measure) {
  double greatest = 0;
  const testing::HostileInput* worst_input = nullptr;
  for (const testing::HostileInput& input : *inputs) {
    if (const double value = measure(input); value >= greatest) {
      greatest = value;
      worst_input = &input;
    }
  }
  if (worst_input != nullptr) fmt::print(stderr, "hostile input, worst {}: {}\n", what, worst_input->name);
  return greatest;
}

}  // namespace

void add_hostile_rows(Table& table) {
  const auto inputs = std::make_shared<const std::vector<testing::HostileInput>>(testing::hostile_inputs());
  const std::string count = fmt::format("worst of {} hostile inputs", inputs->size());
  const Figure time = table.measure_once("hostile/time", [inputs] {
    return worst(inputs, "time", [](const testing::HostileInput& input) {
      return cpu_seconds([&] { static_cast<void>(testing::read_hostile(input).error); });
    });
  });
  table.add({"Hostile input, time", count, time, "budget", constant(kTimeBudget), 1});
  const Figure memory = table.measure_once("hostile/memory", [inputs] {
    return worst(inputs, "memory", [](const testing::HostileInput& input) {
      return peak_resident_growth([&] { static_cast<void>(testing::read_hostile(input).error); }) - copies(input);
    });
  });
  table.add({"Hostile input, peak memory", count, memory, "budget", constant(kMemoryBudget), 1, Unit::Bytes});
}

}  // namespace vesk::bench
