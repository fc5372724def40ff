// The text of one page, cut into runs that know their place on the page and in the source. A revision keeps this for
// every page, so locators and search never have to lay anything out. Offsets are UTF-16 code units unless named bytes.
#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "layout/fragment/node_id.h"
#include "publication/xhtml/document_model.h"

namespace vesk::runtime {

// Names one run or image of a page. Keys ascend in document order.
struct RunKey {
  std::uint32_t block = 0;  // The child of the page's root box.
  std::uint32_t line = 0;   // Counted through that whole block.
  std::uint32_t run = 0;    // The child of the line.

  auto operator<=>(const RunKey&) const = default;
};

struct PageAddress {
  RunKey key;
  std::uint32_t offset = 0;  // Inside the run.

  auto operator<=>(const PageAddress&) const = default;
};

// A stretch of a run that shows a stretch of its source text node, unit for unit.
struct RunSegment {
  std::uint32_t run_offset = 0;
  std::uint32_t source_offset = 0;
  std::uint32_t length = 0;

  bool operator==(const RunSegment&) const = default;
};

struct FragmentRunRecord {
  static constexpr std::uint32_t kNoSource = UINT32_MAX;

  RunKey key;
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  std::uint32_t byte_start = 0;
  layout::FormattingNodeId paragraph;
  std::uint32_t source = kNoSource;  // In `PageText::paths`.
  std::uint32_t first_segment = 0;   // Range in `SearchPageText::segments`.
  std::uint32_t segment_count = 0;

  std::uint32_t length() const { return end - start; }

  bool operator==(const FragmentRunRecord&) const = default;
};

// What can be said of a page's text, and of a run of it, without the table of its runs.
struct PageText {
  // The runs in document order, with a line feed before each further line.
  std::string text;
  std::uint32_t length = 0;
  std::vector<publication::SourcePlace> paths;

  // The byte offsets, ascending, of those line feeds that lie between two lines of one paragraph.
  std::vector<std::uint32_t> soft_wraps;
  std::vector<std::uint32_t> forced_breaks;

  // Whether a run comes from that text node.
  bool shows(const publication::SourcePath& path) const;

  // Null for text that layout made up.
  const publication::SourcePlace* path_of(const FragmentRunRecord& run) const {
    return run.source == FragmentRunRecord::kNoSource ? nullptr : &paths[run.source];
  }
  // `from` and `to` count from the start of the run.
  std::string_view text_of(const FragmentRunRecord& run, std::uint32_t from, std::uint32_t to) const;
  std::string_view text_of(const FragmentRunRecord& run) const { return text_of(run, 0, run.length()); }
};

struct SearchPageText : PageText {
  std::vector<FragmentRunRecord> runs;
  std::vector<RunSegment> segments;  // Those of all the runs, in their order.

  std::span<const RunSegment> segments_of(const FragmentRunRecord& run) const {
    return std::span(segments).subspan(run.first_segment, run.segment_count);
  }
  // Where in its text node the run begins.
  std::optional<std::uint32_t> source_start(const FragmentRunRecord& run) const {
    return run.segment_count == 0 ? std::nullopt : std::optional(segments[run.first_segment].source_offset);
  }

  // The runs that show a part of that text node, as indexes into `runs`.
  std::vector<std::size_t> runs_of(const publication::SourcePath& path) const;

  void clear();
};

}  // namespace vesk::runtime
