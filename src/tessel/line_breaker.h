// Cuts a shaped paragraph into lines, greedily, a line at a time.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

#include "tessel/layout.h"

namespace vesk::tessel {

inline constexpr float kUnlimitedAdvance = std::numeric_limits<float>::max();

// Replaces the layout's lines. Each line is in the layout as soon as it is closed, so a caller can look at it, go
// back, restyle the text from there on and break again, all at the cost of the lines concerned.
class BreakLines {
 public:
  explicit BreakLines(Layout& layout, float max_advance = kUnlimitedAdvance);

  // Where the following lines start and how wide they may be: at first 0 and the constructor's `max_advance`.
  void set_line_extent(float x_offset, float max_advance);

  // Closes the next line at the last opportunity that fits. False when the paragraph had already ended.
  bool break_next_line_or_box();
  // Closes a line of exactly `count` characters and boxes, at least one, or of all that are left.
  bool break_next_with_length(std::uint32_t count);
  // Discards that line and those after it, so that it is the next to be broken.
  void revert_to(std::size_t line);

  // The top of the next line.
  double line_y() const { return line_y_; }
  // Starts the next line lower, leaving a gap above it.
  void move_line_down_to(double y) { line_y_ = std::fmax(line_y_, y); }
  bool done() const { return done_; }

  // Breaks what is left of the paragraph, and finishes.
  void break_remaining();
  // Sets the layout's width, full width and height.
  void finish();

 private:
  // A place between two characters or boxes, and the advance of the line up to there.
  struct Position {
    std::uint32_t cluster = 0;
    std::uint32_t box = 0;
    float x = 0;
  };
  struct LineEnd {
    Position position;
    BreakReason reason;
  };
  class Fitter;

  float next_indent() const;
  void close_line(const LineEnd& end);

  Layout& layout_;
  float layout_max_advance_;
  float line_max_advance_;
  float line_x_offset_ = 0;
  Position start_;  // of the next line
  double line_y_ = 0;
  bool done_ = false;
};

// Breaks the whole paragraph against one width; without one, only at newlines.
void break_all_lines(Layout& layout, std::optional<float> max_advance = std::nullopt);

}  // namespace vesk::tessel
