/*
 * Packs the runs of a page as small steps from one run to the next, and reads them back. A step is
 * worked out, replayed on the run before, and kept only if it yields exactly the same run and
 * segment; otherwise the run is stored in full with its segments. Reading replays the steps from
 * the first run on, so it cannot begin in the middle.
 */
#include "runtime/pages/packed_page_text.h"

namespace vesk::runtime {

FragmentRunRecord PackedPageText::NextRun::run_after(FragmentRunRecord previous) const {
  // A field that is not stepped below keeps the previous run's value; if the real run differs
  // there, as_next_run rejects the step.
  FragmentRunRecord run = previous;
  if (starts_line) {
    ++run.key.line;
    run.key.run = 0;
    run.start = previous.end + 1;  // The line feed.
  } else {
    ++run.key.run;
    run.start = previous.end;
  }
  // After a run from 0 to 3, a step of length 3 gives 3 to 6 in the same line, or 4 to 7 in the
  // next.
  run.end = run.start + length;
  run.byte_start += byte_step;
  run.paragraph.value += paragraph_step;
  if (next_source) ++run.source;
  run.first_segment += previous.segment_count;
  run.segment_count = 1;
  return run;
}

RunSegment PackedPageText::NextRun::segment_after(const RunSegment& previous) const {
  const std::uint32_t from = next_source ? 0 : previous.source_offset;
  return {.source_offset = from + source_step, .length = segment_length};
}

// Whatever does not fit its field comes back changed, and so fails the comparison like any other irregularity.
PackedPageText::NextRun PackedPageText::as_next_run(const SearchPageText& page, std::size_t index) {
  const FragmentRunRecord& run = page.runs[index];
  // A step needs a run before this one and a segment before its own, so neither subtraction of 1
  // below can start from zero.
  if (index == 0 || run.segment_count != 1 || run.first_segment == 0) return {};
  const FragmentRunRecord& previous = page.runs[index - 1];
  const RunSegment& segment = page.segments[run.first_segment];
  const RunSegment& previous_segment = page.segments[run.first_segment - 1];
  const bool next_source = run.source != previous.source;
  const std::uint32_t source_from = next_source ? 0 : previous_segment.source_offset;
  // A length of 300 becomes 44 here, and a step backwards becomes a positive one; neither rebuilds
  // the run.
  const NextRun step{.length = static_cast<std::uint8_t>(run.length()),
                     .byte_step = static_cast<std::uint8_t>(run.byte_start - previous.byte_start),
                     .source_step = static_cast<std::uint8_t>(segment.source_offset - source_from),
                     .segment_length = static_cast<std::uint8_t>(segment.length),
                     .paragraph_step = static_cast<std::uint8_t>((run.paragraph.value - previous.paragraph.value) & 63),
                     .starts_line = run.key.line != previous.key.line,
                     .next_source = next_source};
  return step.run_after(previous) == run && step.segment_after(previous_segment) == segment ? step : NextRun{};
}

PackedPageText::PackedPageText(const SearchPageText& page) : PageText(page), steps_(page.runs.size()) {
  for (std::size_t index = 0; index < steps_.size(); ++index) {
    steps_[index] = as_next_run(page, index);
    // A run without length is stored in full too, since 0 is the mark for that.
    if (steps_[index].length > 0) continue;
    other_runs_.push_back(page.runs[index]);
    for (const RunSegment& segment : page.segments_of(page.runs[index])) other_segments_.push_back(segment);
  }
  other_runs_.shrink_to_fit();
  other_segments_.shrink_to_fit();
}

void PackedPageText::RunIterator::read() {
  if (step_ == page_->steps_.size()) return;
  const NextRun& step = page_->steps_[step_];
  from_step_ = step.length > 0;
  if (from_step_) {
    run_ = step.run_after(run_);
    last_segment_ = step.segment_after(last_segment_);
    return;
  }
  run_ = page_->other_runs_[other_run_++];
  other_segment_ += run_.segment_count;
  // A run without segments leaves this alone, because the next step counts from the page's last
  // segment, whichever run that belongs to.
  if (run_.segment_count > 0) last_segment_ = page_->other_segments_[other_segment_ - 1];
}

SearchPageText PackedPageText::unpack() const {
  SearchPageText page{*this, {}, {}};
  page.runs.reserve(steps_.size());
  // Each stepped run has exactly one segment, and those of the other runs are counted by
  // `other_segments_`.
  page.segments.reserve(steps_.size() - other_runs_.size() + other_segments_.size());
  for (auto run = runs().begin(); run != std::default_sentinel; ++run) {
    page.runs.push_back(*run);
    page.segments.insert(page.segments.end(), run.segments().begin(), run.segments().end());
  }
  return page;
}

}  // namespace vesk::runtime
