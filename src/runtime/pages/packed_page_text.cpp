#include "runtime/pages/packed_page_text.h"

namespace vesk::runtime {

FragmentRunRecord PackedPageText::NextWord::run_after(FragmentRunRecord previous) const {
  FragmentRunRecord run = previous;
  ++run.key.run;
  run.start = previous.end;
  run.end = previous.end + length;
  run.byte_start += byte_step;
  run.first_segment += previous.segment_count;
  run.segment_count = 1;
  return run;
}

RunSegment PackedPageText::NextWord::segment_after(const RunSegment& previous) const {
  return {.source_offset = previous.source_offset + source_step, .length = segment_length};
}

// Whatever does not fit a byte comes back changed, and so fails the comparison like any other irregularity.
PackedPageText::NextWord PackedPageText::as_next_word(const SearchPageText& page, std::size_t index) {
  const FragmentRunRecord& run = page.runs[index];
  if (run.segment_count != 1 || run.first_segment == 0) return {};
  const FragmentRunRecord& previous = page.runs[index - 1];
  const RunSegment& segment = page.segments[run.first_segment];
  const RunSegment& previous_segment = page.segments[run.first_segment - 1];
  const NextWord word{.length = static_cast<std::uint8_t>(run.length()),
                      .byte_step = static_cast<std::uint8_t>(run.byte_start - previous.byte_start),
                      .source_step = static_cast<std::uint8_t>(segment.source_offset - previous_segment.source_offset),
                      .segment_length = static_cast<std::uint8_t>(segment.length)};
  return word.run_after(previous) == run && word.segment_after(previous_segment) == segment ? word : NextWord{};
}

PackedPageText::PackedPageText(const SearchPageText& page) : PageText(page), words_(page.runs.size()) {
  for (std::size_t index = 0; index < words_.size(); ++index) {
    words_[index] = as_next_word(page, index);
    if (words_[index].length > 0) continue;
    other_runs_.push_back(page.runs[index]);
    for (const RunSegment& segment : page.segments_of(page.runs[index])) other_segments_.push_back(segment);
  }
  other_runs_.shrink_to_fit();
  other_segments_.shrink_to_fit();
}

SearchPageText PackedPageText::unpack() const {
  SearchPageText page{*this, {}, {}};
  page.runs.reserve(words_.size());
  page.segments.reserve(words_.size() - other_runs_.size() + other_segments_.size());
  auto other_run = other_runs_.begin();
  auto other_segment = other_segments_.begin();
  for (const NextWord& word : words_) {
    if (word.length > 0) {
      page.runs.push_back(word.run_after(page.runs.back()));
      page.segments.push_back(word.segment_after(page.segments.back()));
    } else {
      const std::uint32_t count = page.runs.emplace_back(*other_run++).segment_count;
      page.segments.insert(page.segments.end(), other_segment, other_segment + count);
      other_segment += count;
    }
  }
  return page;
}

}  // namespace vesk::runtime
