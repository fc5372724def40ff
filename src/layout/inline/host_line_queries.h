// Asks the host's store about every font that the lines of a flow use, so that it knows what to have measured.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "layout/inline/inline_resources.h"
#include "layout/inline/line_view.h"

namespace vesk::layout {

class HostLineQueries {
 public:
  explicit HostLineQueries(InlineResources& resources) : resources_(resources) {}

  // Leaves out the fonts and scripts that have been asked about before.
  void ask(const LineView& line);

  // Asks everything, and describes each question that found no answer.
  std::vector<std::string> ask_and_list_misses(const LineView& line);

 private:
  void ask_about_run(const LineView& line, const tessel::GlyphRun& run);
  void ask_normal_line(const TextStyle& style, std::string_view sample = {});
  void ask_about_atoms(const LineView& line, const tessel::GlyphRun& run);

  InlineResources& resources_;
  std::optional<std::vector<std::string>> misses_;
};

}  // namespace vesk::layout
