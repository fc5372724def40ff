/*
 * Finds what a page shows of a source text node and cuts a run's text out of the page's UTF-8 by
 * UTF-16 offsets.
 */
#include "runtime/pages/page_text.h"

#include <algorithm>

#include "base/utf16.h"

namespace vesk::runtime {

bool PageText::shows(const publication::SourcePath& path) const {
  return std::ranges::any_of(paths, [&](const publication::SourcePlace& shown) { return shown == path; });
}

std::string_view PageText::text_of(const FragmentRunRecord& run, std::uint32_t from, std::uint32_t to) const {
  return slice_utf16(std::string_view(text).substr(run.byte_start), from, to);
}

std::vector<std::size_t> SearchPageText::runs_of(const publication::SourcePath& path) const {
  std::vector<std::size_t> found;
  for (std::size_t index = 0; index < runs.size(); ++index) {
    // The segment count is tested first, since path_of gives null for a run without a source and
    // the result is dereferenced.
    if (runs[index].segment_count > 0 && *path_of(runs[index]) == path) found.push_back(index);
  }
  return found;
}

void SearchPageText::clear() {
  text.clear();
  length = 0;
  runs.clear();
  paths.clear();
  segments.clear();
  soft_wraps.clear();
  forced_breaks.clear();
}

}  // namespace vesk::runtime
