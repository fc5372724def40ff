/*
 * Runs measurements through Google Benchmark and prints their ratios as a Markdown table.
 * Enlisting one stores NaN under its name and returns a figure that reads that entry when called.
 * Running lets the reporter fill the entries, and only then do the rows call their figures.
 * Figures can therefore be combined before the run, but they mean something only after it, and the
 * table must outlive them.
 */
#include "bench/table.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <exception>
#include <limits>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace vesk::bench {
namespace {

constexpr int kRepetitions = 7;
// Work that takes a few milliseconds is run until it has taken this long: other programs can only add to a time, and
// the least of a few short runs still depends on what they happened to do meanwhile.
constexpr double kLeastSecondsTimed = 5;
// Limits both the rounds of a benchmark and the repeats of one work within a round.
constexpr int kMostRuns = 400;
constexpr int kQuickShare = 50;

// Keeps each measurement's least figure.
class LeastReporter final : public benchmark::BenchmarkReporter {
 public:
  explicit LeastReporter(std::map<std::string, double>& least) : least_(least) {}

  bool failed() const { return failed_; }

  bool ReportContext(const Context&) override { return true; }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) {
        // The entry keeps its NaN, so rows that depend on it are left out.
        fmt::print(stderr, "{}: {}\n", run.run_name.function_name, run.error_message);
        failed_ = true;
      } else if (run.run_type == Run::RT_Iteration) {
        for (const auto& [name, counter] : run.counters) {
          if (const auto figure = least_.find(name); figure != least_.end()) {
            // fmin passes over NaN, so the first value replaces the initial one and later values
            // can only lower it.
            figure->second = std::fmin(figure->second, counter.value);
          }
        }
      }
    }
  }

 private:
  std::map<std::string, double>& least_;
  bool failed_ = false;
};

std::string with_unit(double value, Unit unit) {
  if (unit == Unit::Bytes) return fmt::format("{:.1f} MiB", value / (1 << 20));
  const double milliseconds = value * 1e3;
  // Fewer decimals as times grow: 0.456 gives 0.46 ms, 12.34 gives 12.3 ms and 250.4 gives 250 ms.
  return fmt::format("{:.{}f} ms", milliseconds, milliseconds < 1 ? 2 : milliseconds < 100 ? 1 : 0);
}

}  // namespace

Figure constant(double value) {
  return [value] { return value; };
}

Figure operator+(Figure a, Figure b) {
  return [a = std::move(a), b = std::move(b)] { return a() + b(); };
}

Figure operator*(double factor, Figure figure) {
  return [factor, figure = std::move(figure)] { return factor * figure(); };
}

double cpu_seconds(const std::function<void()>& work) {
  // Processor time of the whole process: waiting is not counted, but the work of other threads is.
  const std::clock_t start = std::clock();
  work();
  return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

// A quick run turns 2000 into 40, and 7 into 1 rather than 0.
int Table::scaled(int count) const { return effort_ == Effort::Full ? count : std::max(1, count / kQuickShare); }

Figure Table::measure(const std::string& name, std::function<double()> take) {
  return enlist(name, {{name, std::move(take)}}, scaled(kRepetitions), timed_seconds()).front();
}

std::vector<Figure> Table::measure_by_turns(const std::string& name, std::vector<Work> works) {
  return enlist(name, std::move(works), scaled(kRepetitions), timed_seconds());
}

Figure Table::measure_once(const std::string& name, std::function<double()> take) {
  return enlist(name, {{name, std::move(take)}}, 1, 0).front();
}

double Table::timed_seconds() const { return effort_ == Effort::Full ? kLeastSecondsTimed : 0; }

std::vector<Figure> Table::enlist(const std::string& name, std::vector<Work> works, int repetitions,
                                  double least_seconds) {
  std::vector<Figure> figures;
  for (const Work& work : works) {
    // A map's entries do not move when others are added, so the figure may hold on to this
    // reference.
    const double& least = least_[work.name] = std::numeric_limits<double>::quiet_NaN();
    figures.emplace_back([&least] { return least; });
  }
  const auto body = [works = std::move(works), repetitions, least_seconds](benchmark::State& state) {
    try {
      while (state.KeepRunning()) {
        std::vector<double> least(works.size(), std::numeric_limits<double>::infinity());
        const auto start = std::chrono::steady_clock::now();
        const auto spent = [&] {
          return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
        // Work of 10 ms stops at 400 rounds, after some 4 s; work of 1 s stops after its 7
        // repetitions, which already exceed 5 s. With no least time, only the repetitions count.
        for (int run = 0; run < repetitions || (spent() < least_seconds && run < kMostRuns); ++run) {
          // In each turn, shorter work is taken again until it has had as much time as the longest, so that its least
          // is drawn from as many runs as the load allows.
          double longest = 0;
          for (std::size_t i = 0; i < works.size(); ++i) {
            double taken = 0;
            // Works of 100, 10 and 1 ms are taken about 1, 10 and 100 times. `longest` knows only
            // the works already taken in this round, so longer work should be listed first. The
            // cap also ends the loop when figures are zero.
            for (int again = 0; again < kMostRuns && (again == 0 || taken < longest); ++again) {
              const double figure = works[i].take();
              least[i] = std::fmin(least[i], figure);
              taken += figure;
            }
            longest = std::fmax(longest, taken);
          }
        }
        for (std::size_t i = 0; i < works.size(); ++i) state.counters[works[i].name] = least[i];
      }
    } catch (const std::exception& error) {
      // Fails this benchmark alone; the others still run.
      state.SkipWithError(error.what());
    }
  };
  // One iteration, because the body does its own repeating.
  benchmark::RegisterBenchmark(name.c_str(), body)->Iterations(1);
  return figures;
}

bool Table::run() {
  LeastReporter reporter(least_);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  fmt::print("| Measure | Input | Result | Against | Ratio | Target |\n| --- | --- | ---: | --- | ---: | --- |\n");
  for (const Row& row : rows_) print(row);
  // A missed target only marks its row; the result is false only when a measurement failed.
  return !reporter.failed();
}

void Table::print(const Row& row) const {
  const double ratio = row.value() / row.reference();
  // Also leaves out rows whose benchmarks were not selected to run.
  if (std::isnan(ratio)) return;
  std::string target;
  // A quick run takes too few samples to be judged, so its targets stay blank.
  if (row.greatest_ratio && effort_ == Effort::Full) {
    target = fmt::format("≤ {}{}", *row.greatest_ratio, ratio <= *row.greatest_ratio ? "" : " **missed**");
  }
  fmt::print("| {} | {} | {} | {}: {} | {:.2f} | {} |\n", row.measure, row.input, with_unit(row.value(), row.unit),
             row.reference_name, with_unit(row.reference(), row.unit), ratio, target);
}

}  // namespace vesk::bench
