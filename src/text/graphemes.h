// Extended grapheme clusters (UAX #29).
#pragma once

#include "text/unicode.h"

namespace vesk::text {

// Is fed the characters of a text in order, and tells which of them begin a cluster.
class GraphemeBreaker {
 public:
  bool starts_cluster(GraphemeClass next) {
    if (next == GraphemeClass::Other && previous_ == GraphemeClass::Other) [[likely]]
      return true;
    return advance(next);
  }
  bool starts_cluster(char32_t next) { return starts_cluster(properties(next).grapheme_class); }

 private:
  bool advance(GraphemeClass next);
  bool joins(GraphemeClass next) const;

  GraphemeClass previous_ = GraphemeClass::Control;  // nothing joins the start of the text
  bool in_pictograph_ = false;                       // the text so far ends in Pictographic Extend* ZWJ?
  bool in_half_flag_ = false;                        // it ends in an odd number of regional indicators
};

}  // namespace vesk::text
