/*
 * Finds the worst case over whole sets of hostile books. Each row has a single measurement that
 * walks its set and keeps the greatest value. The time and memory rows share one set, while the
 * turning row has its own. The sets are shared by pointer because the measurements run after the
 * function that enlists them has returned.
 */
#include "bench/hostile.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "bench/memory.h"
#include "host/client/book_reader.h"
#include "support/hostile_books.h"
#include "support/test_fonts.h"

namespace vesk::bench {
namespace {

constexpr double kMebibyte = 1 << 20;
// In seconds, as is the budget for a turn, to match what cpu_seconds gives.
constexpr double kTimeBudget = 5;
constexpr double kMemoryBudget = 512 * kMebibyte;
constexpr double kTurnBudget = 0.1;
constexpr int kTimedTurns = 40;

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
    // Equality counts, so an input is named even when all values are zero, and the later of two
    // equals is named. Values below zero, which subtracting the copies can give, leave the result
    // at 0.
    if (const double value = measure(input); value >= greatest) {
      greatest = value;
      worst_input = &input;
    }
  }
  if (worst_input != nullptr) fmt::print(stderr, "hostile input, worst {}: {}\n", what, worst_input->name);
  return greatest;
}

// The longest that one turn takes, once the turn into the hostile chapter has laid it out.
double slowest_turn(const testing::HostileInput& input) {
  // Made once, for the inputs that bring no faces of their own.
  static const std::vector faces = {host::PinnedFace(*testing::font_bytes(testing::TestFont::Tinos))};
  auto reader = host::BookReader::open(input.epub, input.faces.empty() ? faces : input.faces, input.layout);
  if (!reader) throw std::runtime_error(input.name + ": " + reader.error().message);
  // Not timed. False would mean that the book ends before the hostile chapter, and the turns below
  // would then measure nothing.
  if (const auto into = reader->turn(host::Direction::Next); !into || !*into) {
    throw std::runtime_error(input.name + ": there is no hostile chapter to turn to");
  }
  double slowest = 0;
  for (int turn = 0; turn < kTimedTurns; ++turn) {
    // Kept outside the timed work, so that only the turn itself is on the clock.
    host::Result<bool> turned{false};
    slowest = std::max(slowest, cpu_seconds([&] { turned = reader->turn(host::Direction::Next); }));
    if (!turned) throw std::runtime_error(input.name + ": " + turned.error().message);
    // The book may end before all 40 turns are made; the turn that found the end has been timed as
    // well.
    if (!*turned) break;
  }
  return slowest;
}

}  // namespace

void add_hostile_rows(Table& table) {
  // Made now rather than when measured, since the row's label needs the count.
  const auto inputs = std::make_shared<const std::vector<testing::HostileInput>>(testing::hostile_inputs());
  const std::string count = fmt::format("worst of {} hostile inputs", inputs->size());
  const Figure time = table.measure_once("hostile/time", [inputs] {
    return worst(inputs, "time", [](const testing::HostileInput& input) {
      // An input may well be refused with an error. That is ignored here, because refusing takes
      // time too.
      return cpu_seconds([&] { static_cast<void>(testing::read_hostile(input).error); });
    });
  });
  table.add({"Hostile input, time", count, time, "budget", constant(kTimeBudget), 1});
  const Figure memory = table.measure_once("hostile/memory", [inputs] {
    return worst(inputs, "memory", [](const testing::HostileInput& input) {
      // The copies differ in size from input to input, so they are subtracted before the worst is
      // chosen.
      return peak_resident_growth([&] { static_cast<void>(testing::read_hostile(input).error); }) - copies(input);
    });
  });
  table.add({"Hostile input, peak memory", count, memory, "budget", constant(kMemoryBudget), 1, Unit::Bytes});

  const auto slow = std::make_shared<const std::vector<testing::HostileInput>>(testing::slow_turning_inputs());
  const Figure turn = table.measure_once("hostile/turn", [slow] { return worst(slow, "turn", slowest_turn); });
  table.add({"Hostile book, slowest turn",
             fmt::format("worst of {} hostile books, {} turns each", slow->size(), kTimedTurns), turn, "budget",
             constant(kTurnBudget), 1});
}

}  // namespace vesk::bench
