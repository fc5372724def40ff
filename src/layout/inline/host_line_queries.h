// Asks the host's store about every font that the lines of a flow use, so that it knows what to have measured.
#pragma once

#include <bitset>
#include <string>
#include <vector>

#include "layout/inline/host_metric_store.h"
#include "layout/inline/line_view.h"

namespace vesk::layout {

class HostLineQueries {
 public:
  explicit HostLineQueries(HostMetricStore& store) : store_(store) {}

  // Leaves out most of what was asked for the lines before.
  void ask(const LineView& line);

  // Asks everything, and describes each question that found no answer.
  std::vector<std::string> ask_and_list_misses(const LineView& line);

 private:
  void ask_about_run(const LineView& line, const tessel::GlyphRun& run);
  void ask_normal_line(const TextStyle& style, std::string_view sample = {});
  void ask_about_atoms(const LineView& line, const tessel::GlyphRun& run);

  HostMetricStore& store_;
  std::optional<std::vector<std::string>> misses_;

  // The font of the latest run, and the scripts that have been sampled in it.
  const style::InlineFormattingStyle* style_ = nullptr;
  const text::Face* face_ = nullptr;
  std::bitset<256> sampled_;
};

}  // namespace vesk::layout
