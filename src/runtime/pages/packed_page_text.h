// A page's text as a revision stores it. Nearly every run is the next word of its line, or the first word of the next
// line, and takes five bytes here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <ranges>
#include <span>
#include <vector>

#include "runtime/pages/page_text.h"

namespace vesk::runtime {

class PackedPageText : public PageText {
 public:
  explicit PackedPageText(const SearchPageText& page);

  class RunIterator;

  std::size_t run_count() const { return steps_.size(); }
  // The runs in their order, each made from the one before it, so that a page's runs are never all unpacked at once.
  auto runs() const;

  // Exactly what was packed.
  SearchPageText unpack() const;

 private:
  // A run that goes on from the one before it, with one segment at its start: in the same line where that one ends,
  // or at the start of the next line of the same block, after the line feed. The steps count from the start of that
  // run, and from the start of the page's last segment, or from the start of its text node when the run comes from
  // the next one.
  struct NextRun {
    std::uint8_t length = 0;  // 0 stands for any other kind of run, which is the next of `other_runs_`.
    std::uint8_t byte_step = 0;
    std::uint8_t source_step = 0;
    std::uint8_t segment_length = 0;
    std::uint8_t paragraph_step : 6 = 0;
    bool starts_line : 1 = false;
    bool next_source : 1 = false;

    FragmentRunRecord run_after(FragmentRunRecord previous) const;
    RunSegment segment_after(const RunSegment& previous) const;
  };
  static_assert(sizeof(NextRun) == 5);

  static NextRun as_next_run(const SearchPageText& page, std::size_t index);

  std::vector<NextRun> steps_;  // One for each run.
  std::vector<FragmentRunRecord> other_runs_;
  std::vector<RunSegment> other_segments_;
};

class PackedPageText::RunIterator {
 public:
  using value_type = FragmentRunRecord;
  using difference_type = std::ptrdiff_t;

  RunIterator() = default;

  const FragmentRunRecord& operator*() const { return run_; }
  const FragmentRunRecord* operator->() const { return &run_; }
  // The segments of the run, which last until the iterator moves on.
  std::span<const RunSegment> segments() const {
    if (from_step_) return {&last_segment_, 1};
    return std::span(page_->other_segments_).subspan(other_segment_ - run_.segment_count, run_.segment_count);
  }

  RunIterator& operator++() {
    ++step_;
    read();
    return *this;
  }
  void operator++(int) { ++*this; }
  bool operator==(std::default_sentinel_t) const { return step_ == page_->steps_.size(); }

 private:
  friend class PackedPageText;

  explicit RunIterator(const PackedPageText& page) : page_(&page) { read(); }
  void read();

  const PackedPageText* page_ = nullptr;
  std::size_t step_ = 0;
  std::size_t other_run_ = 0;
  std::size_t other_segment_ = 0;
  FragmentRunRecord run_;
  RunSegment last_segment_;
  bool from_step_ = false;  // Whether the run was made from the one before it, with `last_segment_` as its one segment.
};

inline auto PackedPageText::runs() const { return std::ranges::subrange(RunIterator(*this), std::default_sentinel); }

}  // namespace vesk::runtime
