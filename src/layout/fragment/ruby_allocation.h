// Shares a ruby annotation out over the pieces of its base, and spaces one share over its piece (CSS Ruby 1 §4.3).
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <absl/container/inlined_vector.h>

#include "layout/fragment/formatting_node.h"
#include "layout/fragment/fragment.h"

namespace vesk::layout {

// Bytes of an annotation's text, the end excluded.
struct AnnotationRange {
  std::size_t start = 0;
  std::size_t end = 0;

  bool operator==(const AnnotationRange&) const = default;
};

// The words of an annotation whose centres lie in (`from`, `to`], which are fractions of the base's length. The last
// piece of a base passes infinity as `to`. Only U+0020 separates words, so a reading without spaces stays whole.
std::optional<AnnotationRange> allocate_ruby_annotation_range(std::string_view annotation, double from, double to);

// The text of that range, a part of `annotation`; empty when there is none.
std::string_view allocate_ruby_annotation(std::string_view annotation, double from, double to);

// The items of one ruby base: the first carries the annotation.
struct RubyBaseItems {
  std::size_t first = 0;
  std::size_t end = 0;
};

// The base that item `index` is part of; nothing when it is part of none.
std::optional<RubyBaseItems> ruby_base_items(std::span<const InlineItem> items, std::size_t index);

// The words of one annotation, counted once for a base that is cut into many pieces.
class AnnotationWords {
 public:
  explicit AnnotationWords(std::string_view annotation);

  // As `allocate_ruby_annotation_range`.
  std::optional<AnnotationRange> range(double from, double to) const;
  // The part of `whole` that this range takes, going by the number of its characters.
  double share_of(double whole, double from, double to) const;

 private:
  struct Word {
    AnnotationRange bytes;
    double chars_before = 0;
    double length = 0;
  };

  std::span<const Word> centred_in(double from, double to) const;

  absl::InlinedVector<Word, 2> words_;
  double length_;
};

// The part of an annotation that goes over one piece of its base, as it was shaped.
struct AnnotationPiece {
  std::string_view text;
  std::span<const ClusterPosition> clusters;  // Both x and byte offset count from the start of the piece.
  double advance = 0;
  double font_size = 0;
};

// The x of each cluster, in the coordinates of `base_left`. An annotation wider than its base keeps its own spacing.
std::vector<double> distribute_ruby_annotation(const AnnotationPiece& piece, RubyAlign align, double base_left,
                                               double base_width);

}  // namespace vesk::layout
