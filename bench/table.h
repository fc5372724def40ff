// The one table that the benchmark prints. Its parts first name the measurements they need and the rows they make of
// them; Google Benchmark then takes the measurements, and the rows are worked out last.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vesk::bench {

// A number that is known once the measurements are taken. It is NaN when one that it needs was left out or failed.
using Figure = std::function<double()>;

Figure constant(double value);
Figure operator+(Figure a, Figure b);
Figure operator*(double factor, Figure figure);

// The processor time that all threads of the process spend on `work`.
double cpu_seconds(const std::function<void()>& work);

enum class Unit : std::uint8_t { Seconds, Bytes };

struct Row {
  std::string measure;
  std::string input;
  Figure value;
  std::string reference_name;
  Figure reference;
  std::optional<double> greatest_ratio;  // of the value to the reference, where there is a target
  Unit unit = Unit::Seconds;
};

// A quick run only shows that everything can be measured: it works on little input, and judges nothing.
enum class Effort : std::uint8_t { Full, Quick };

class Table {
 public:
  explicit Table(Effort effort) : effort_(effort) {}

  // `count`, or a small share of it in a quick run.
  int scaled(int count) const;

  // The least that several calls of `take` give, in seconds: other programs can only add to a time. Short work is
  // taken as often as it needs to give the same least from one run of the benchmark to the next. `take` throws when
  // it fails.
  Figure measure(const std::string& name, std::function<double()> take);
  struct Work {
    std::string name;
    std::function<double()> take;
  };
  // The same for each of `works`, taken by turns, so that each meets the same load from other programs and their
  // ratios hold from one run of the benchmark to the next.
  std::vector<Figure> measure_by_turns(const std::string& name, std::vector<Work> works);
  // For what does not vary between runs.
  Figure measure_once(const std::string& name, std::function<double()> take);

  void add(Row row) { rows_.push_back(std::move(row)); }

  // Takes the measurements and prints the rows as Markdown. False when a measurement failed; a missed target is only
  // marked.
  bool run();

 private:
  // Takes each of `works` `repetitions` times at least, and more until they add up to `least_seconds`.
  std::vector<Figure> enlist(const std::string& name, std::vector<Work> works, int repetitions, double least_seconds);
  double timed_seconds() const;
  void print(const Row& row) const;

  Effort effort_;
  std::map<std::string, double> least_;
  std::vector<Row> rows_;
};

}  // namespace vesk::bench
