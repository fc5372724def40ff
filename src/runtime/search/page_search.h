// Finds a text on one page. Lines that merely wrap are read as if they did not.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "runtime/locate/source_locator.h"
#include "runtime/pages/packed_page_text.h"

namespace vesk::runtime {

struct RuntimeSearchRequest {
  std::string query;
  bool case_sensitive = false;
  bool whole_word = false;  // No ASCII letter, digit or underscore touches the hit.
  std::optional<std::size_t> limit;
};

// Where a hit, or a part of it, lies in the source, and what it reads on the page.
struct SearchSourceRange {
  RuntimeSourceRange range;
  std::string text;
};

struct SearchResultDetail {
  PageAddress start;
  PageAddress end;
  std::string context;
  std::optional<SearchSourceRange> source;
  // For a hit whose source reads otherwise than its page, as it may where it crosses an element: the longest part that
  // comes from one text node.
  std::optional<SearchSourceRange> longest_part;
};

class PageSearcher {
 public:
  // The query is not empty.
  explicit PageSearcher(const RuntimeSearchRequest& request);

  // The first `limit` hits, in text order. They never overlap.
  std::vector<SearchResultDetail> search_page(const PackedPageText& packed, std::size_t limit);

 private:
  void fold_page(const PageText& page);
  std::optional<std::size_t> find_from(std::size_t position) const;

  bool case_sensitive_;
  bool whole_word_;
  std::string query_;   // Folded.
  std::string folded_;  // The page being searched.
};

}  // namespace vesk::runtime
