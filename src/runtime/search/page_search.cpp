#include "runtime/search/page_search.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/ascii.h"
#include "base/case_mapping.h"
#include "base/utf16.h"
#include "base/utf8.h"

namespace vesk::runtime {
namespace {

constexpr std::uint32_t kContextUnits = 30;

void append_folded(std::string& folded, std::string_view text, bool case_sensitive) {
  if (case_sensitive) {
    folded += text;
    return;
  }
  for (const Utf8Char c : Chars(text)) {
    if (c.length == 1) {
      folded.push_back(to_ascii_lower(text[c.offset]));
    } else {
      append_lowercase(folded, c.value == U'ς' ? U'σ' : c.value);
    }
  }
}

bool is_soft_wrap(const SearchPageText& page, std::size_t byte) {
  return page.text[byte] == '\n' && std::ranges::binary_search(page.soft_wraps, byte);
}

// A place between two characters of a page: in its bytes, in its code units, and in the bytes of its folded text.
struct Place {
  std::size_t byte = 0;
  std::uint32_t unit = 0;
  std::size_t folded = 0;
};

// Carries places of the folded text back to the page. It only ever moves forwards, so a page's hits cost one pass.
class Unfolder {
 public:
  Unfolder(const SearchPageText& page, bool case_sensitive) : page_(page), case_sensitive_(case_sensitive) {}

  // A hit that covers a part of what one character folds to covers that whole character.
  std::pair<Place, Place> unfold(std::size_t folded_start, std::size_t folded_end) {
    for (Place next = after(start_); next.folded <= folded_start; next = after(start_)) start_ = next;
    Place end = start_;
    while (end.folded < folded_end) end = after(end);
    return {start_, end};
  }

 private:
  Place after(Place place) {
    const Utf8Char c = char_at(page_.text, place.byte);
    scratch_.clear();
    if (!is_soft_wrap(page_, c.offset)) {
      append_folded(scratch_, std::string_view(page_.text).substr(c.offset, c.length), case_sensitive_);
    }
    return {c.end(), place.unit + static_cast<std::uint32_t>(utf16_length(c.value)), place.folded + scratch_.size()};
  }

  const SearchPageText& page_;
  bool case_sensitive_;
  Place start_;
  std::string scratch_;
};

// The runs that a hit touches; none when it begins or ends between two runs.
std::span<const FragmentRunRecord> runs_under(const SearchPageText& page, Place start, Place end) {
  const auto first = std::ranges::upper_bound(page.runs, start.unit, {}, &FragmentRunRecord::end);
  const auto last = std::ranges::lower_bound(page.runs, end.unit, {}, &FragmentRunRecord::end);
  if (last == page.runs.end() || first->start > start.unit || last->start >= end.unit) return {};
  return {first, last + 1};
}

std::string context_of(const SearchPageText& page, Place start, Place end) {
  std::size_t from = start.byte;
  for (std::size_t units = 0; from > 0;) {
    const Utf8Char c = char_before(page.text, from);
    if ((units += utf16_length(c.value)) > kContextUnits) break;
    from = c.offset;
  }
  const std::string_view text = page.text;
  std::string context = start.unit > kContextUnits ? "..." : "";
  context += text.substr(from, end.byte - from);
  context += slice_utf16(text.substr(end.byte), 0, kContextUnits);
  return end.unit + kContextUnits < page.length ? context + "..." : context;
}

// What lies outside the segments maps to the nearest end of one.
std::uint32_t source_offset_at(std::span<const RunSegment> segments, std::uint32_t run_offset) {
  const auto segment =
      std::ranges::lower_bound(segments, run_offset, {}, [](const RunSegment& s) { return s.run_offset + s.length; });
  if (segment == segments.end()) return segments.back().source_offset + segments.back().length;
  return segment->source_offset + (std::max(run_offset, segment->run_offset) - segment->run_offset);
}

// Follows a hit through its runs. It keeps the whole of it, from where its first text node is met to where its last one
// is left, and the longest stretch that stays in one text node, the later of two equals.
class SourceTracer {
 public:
  explicit SourceTracer(const SearchPageText& page) : page_(page) {}

  // `text` is what the run reads from `from` to `to`.
  void add(const FragmentRunRecord& run, std::uint32_t from, std::uint32_t to, std::string_view text) {
    const publication::SourcePlace* place = page_.path_of(run);
    if (current_ && !(place && *place == current_->range.end.path && adjoins(run))) close();
    previous_end_ = run.end;
    const std::span<const RunSegment> segments = page_.segments_of(run);
    // A space between two words has no segment, and is a run of its own where the font or the direction changes.
    if (segments.empty()) {
      if (current_) spaces_ += text;
      if (whole_) whole_spaces_ += text;
      return;
    }
    const publication::SourcePath path = place->path();
    const RuntimeSourcePoint start{path, source_offset_at(segments, from)};
    const RuntimeSourcePoint end{path, source_offset_at(segments, to)};
    if (!current_) current_ = SearchSourceRange{.range = {start, end}};
    current_->range.end = end;
    current_->text.append(std::exchange(spaces_, {})).append(text);
    if (!whole_) whole_ = SearchSourceRange{.range = {start, end}};
    whole_->range.end = end;
    whole_->text.append(std::exchange(whole_spaces_, {})).append(text);
  }

  std::optional<SearchSourceRange> whole() const { return whole_; }

  std::optional<SearchSourceRange> longest() && {
    close();
    return std::move(longest_);
  }

 private:
  bool adjoins(const FragmentRunRecord& run) const {
    return run.start == previous_end_ || (run.start == previous_end_ + 1 && is_soft_wrap(page_, run.byte_start - 1));
  }

  void close() {
    if (current_ && (!longest_ || utf16_length(current_->text) >= utf16_length(longest_->text))) {
      longest_ = std::move(current_);
    }
    current_.reset();
    spaces_.clear();
  }

  const SearchPageText& page_;
  std::optional<SearchSourceRange> current_;
  std::optional<SearchSourceRange> longest_;
  std::optional<SearchSourceRange> whole_;
  std::string spaces_;  // After the current stretch, which takes them in only if it goes on.
  std::string whole_spaces_;
  std::uint32_t previous_end_ = 0;
};

SearchResultDetail describe_hit(const SearchPageText& page, std::span<const FragmentRunRecord> runs, Place start,
                                Place end) {
  SourceTracer tracer(page);
  for (const FragmentRunRecord& run : runs) {
    const std::uint32_t from = std::max(run.start, start.unit) - run.start;
    const std::uint32_t to = std::min(run.end, end.unit) - run.start;
    const auto rest = std::string_view(page.text).substr(std::max<std::size_t>(run.byte_start, start.byte));
    tracer.add(run, from, to, slice_utf16(rest, 0, to - from));
  }
  return {.start = {runs.front().key, start.unit - runs.front().start},
          .end = {runs.back().key, end.unit - runs.back().start},
          .context = context_of(page, start, end),
          .source = tracer.whole(),
          .longest_part = std::move(tracer).longest()};
}

}  // namespace

PageSearcher::PageSearcher(const RuntimeSearchRequest& request)
    : case_sensitive_(request.case_sensitive), whole_word_(request.whole_word) {
  append_folded(query_, request.query, case_sensitive_);
}

std::vector<SearchResultDetail> PageSearcher::search_page(const PackedPageText& packed, std::size_t limit) {
  fold_page(packed);
  std::optional<std::size_t> found = find_from(0);
  if (!found) return {};

  const SearchPageText page = packed.unpack();
  std::vector<SearchResultDetail> hits;
  Unfolder unfolder(page, case_sensitive_);
  for (; found && hits.size() < limit; found = find_from(*found + query_.size())) {
    const auto [start, end] = unfolder.unfold(*found, *found + query_.size());
    const std::span<const FragmentRunRecord> runs = runs_under(page, start, end);
    if (!runs.empty()) hits.push_back(describe_hit(page, runs, start, end));
  }
  return hits;
}

void PageSearcher::fold_page(const PageText& page) {
  const std::string_view text = page.text;
  folded_.clear();
  std::size_t line_start = 0;
  for (const std::uint32_t wrap : page.soft_wraps) {
    append_folded(folded_, text.substr(line_start, wrap - line_start), case_sensitive_);
    line_start = wrap + 1;
  }
  append_folded(folded_, text.substr(line_start), case_sensitive_);
}

std::optional<std::size_t> PageSearcher::find_from(std::size_t position) const {
  const auto is_word = [&](std::size_t at) { return is_ascii_alphanumeric(folded_[at]) || folded_[at] == '_'; };
  while (const void* found =
             memmem(folded_.data() + position, folded_.size() - position, query_.data(), query_.size())) {
    const std::size_t start = static_cast<const char*>(found) - folded_.data();
    const std::size_t end = start + query_.size();
    const bool inside_word = (start > 0 && is_word(start - 1)) || (end < folded_.size() && is_word(end));
    if (!whole_word_ || !inside_word) return start;
    position = start + 1;
  }
  return std::nullopt;
}

}  // namespace vesk::runtime
