// A book's floor is the work that no engine can do without: inflating its chapters, shaping each paragraph once with
// HarfBuzz, and one pass of ICU's line breaker. None of our own code runs while it is timed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/bytes.h"

namespace vesk::bench {

class Floor {
 public:
  // Throws when the book cannot be read.
  explicit Floor(const Bytes& epub);

  // In UTF-16 units, as a page counts its text.
  std::size_t text_length() const { return text_length_; }
  const std::string& longest_chapter() const { return longest_chapter_; }

  double seconds() const;

 private:
  struct File {
    Bytes deflated;
    std::size_t size = 0;
  };

  struct Paragraph {
    std::u16string text;
    std::size_t face = 0;  // the pinned face that has most of its characters
  };

  std::vector<File> files_;
  std::vector<Paragraph> paragraphs_;
  std::size_t text_length_ = 0;
  std::string longest_chapter_;
};

}  // namespace vesk::bench
