// Line metrics and advances that a host may measure with its own text system. Layout asks here first and otherwise
// measures for itself; every question that finds no answer is kept as a request.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "layout/inline/host_line_metric.h"
#include "text/face.h"
#include "text/unicode.h"

namespace vesk::layout {

// A family stack at a size.
struct HostFont {
  std::string_view family_key;
  double size = 0;
};

class HostMetricStore {
 public:
  // The family key, the size in thousandths of a px, and the sample text.
  using HostMetricKey = std::tuple<std::string, std::uint64_t, std::string>;
  using Requests = std::set<HostMetricKey, std::less<>>;

  // A sample of U+E00E and a character stores that character's advance. False when there was nothing to store.
  bool set(HostFont font, std::string_view sample, const HostNormalLineMetric& metric);

  // The empty sample stands for the stack as a whole. Peeking leaves no request.
  std::optional<HostNormalLineMetric> peek_normal_line(HostFont font, std::string_view sample = {}) const;
  std::optional<HostNormalLineMetric> normal_line(HostFont font, std::string_view sample = {});

  // The advance of a character that no font covers.
  std::optional<double> peek_atom_advance(HostFont font, char32_t c) const;
  std::optional<double> atom_advance(HostFont font, char32_t c);

  // The first character of the script of `c` that was met in this face, which then stands for all the others.
  std::string run_sample(HostFont font, const text::Face& face, char32_t c);

  const Requests& requests() const { return requests_; }

 private:
  using AtomKey = std::tuple<std::string, std::uint64_t, char32_t>;
  using RunSampleKey = std::tuple<std::string, std::uint64_t, const text::Face*, text::Script>;

  void request(HostFont font, std::string_view sample);

  std::map<HostMetricKey, HostNormalLineMetric, std::less<>> normal_lines_;
  std::map<AtomKey, double, std::less<>> atom_advances_;
  std::map<RunSampleKey, char32_t, std::less<>> run_samples_;
  Requests requests_;
};

}  // namespace vesk::layout
