// A page's text as a revision stores it. Nearly every run is the next word of its line, and takes four bytes here.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/pages/page_text.h"

namespace vesk::runtime {

class PackedPageText : public PageText {
 public:
  explicit PackedPageText(const SearchPageText& page);

  // Exactly what was packed.
  SearchPageText unpack() const;

 private:
  // A run that goes on where the one before it ends, in the same line and text node, with one segment at its start.
  // The steps count from the start of that run, and from the start of the page's last segment.
  struct NextWord {
    std::uint8_t length = 0;  // 0 stands for any other kind of run, which is the next of `other_runs_`.
    std::uint8_t byte_step = 0;
    std::uint8_t source_step = 0;
    std::uint8_t segment_length = 0;

    FragmentRunRecord run_after(FragmentRunRecord previous) const;
    RunSegment segment_after(const RunSegment& previous) const;
  };

  static NextWord as_next_word(const SearchPageText& page, std::size_t index);

  std::vector<NextWord> words_;  // One for each run.
  std::vector<FragmentRunRecord> other_runs_;
  std::vector<RunSegment> other_segments_;
};

}  // namespace vesk::runtime
