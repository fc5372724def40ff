// Decorated text: its inline box under the glyphs, and its decoration line over them.
#pragma once

#include <cstddef>
#include <vector>

#include "render/display_command.h"
#include "render/primitive.h"

namespace vesk::render {

// Serves one list from start to end, since the pieces of an item that stand side by side share one decoration line:
// drawn piece by piece, it would show seams.
class TextLowering {
 public:
  explicit TextLowering(Primitives& out) : out_(out) {}

  void lower_text(const DisplayTextCommand& run);

 private:
  bool extend_previous_line(const Rect& line, const ReaderColor& color);

  Primitives& out_;
  // The lines of the latest decorated text, which the next can carry on while nothing else comes between.
  std::vector<std::size_t> open_lines_;
  std::size_t open_lines_end_ = 0;
};

}  // namespace vesk::render
