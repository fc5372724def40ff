// All that it takes to draw a piece of text, besides the text and its positions. Lengths are CSS px.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "render/color.h"
#include "style/contract/inline_style.h"

namespace vesk::render {

// What `paint_family_stack` gives, shared by all the paints of a style. Never null.
using FamilyStack = std::shared_ptr<const std::string>;

struct ReaderTextShadow {
  ReaderColor color{};
  Point offset{};
  double blur = 0;

  bool operator==(const ReaderTextShadow&) const = default;
};

struct ReaderTextDecoration {
  enum class Kind : std::uint8_t { Underline, LineThrough, Overline };

  Kind kind = Kind::Underline;
  ReaderColor color{};
  double position = 0;  // Of the line's centre, below the top of the text's rectangle.
  double thickness = 0;

  bool operator==(const ReaderTextDecoration&) const = default;
};

struct ReaderRunBorderEdge {
  double width = 0;
  ReaderColor color{};
  style::BorderStyle style = style::BorderStyle::Solid;  // Or `Dotted` or `Dashed`.
};

// Where an inline box begins and ends, measured down from the top of the text's rectangle.
struct BoxExtent {
  double top = 0;
  double bottom = 0;
};

// Where the content of an inline box begins and ends across its line, measured from the left of the text's rectangle.
struct BoxSpan {
  double left = 0;
  double right = 0;
};

// A text's rectangle is one em high, and this much of it lies above the baseline.
inline constexpr double kTextAscentRatio = 0.8;

struct ReaderRunPaint {
  FamilyStack family_stack;
  double font_size = 0;
  double font_weight = 0;
  bool italic = false;
  ReaderColor color{};
  std::vector<ReaderTextShadow> text_shadows{};
  std::optional<double> letter_spacing{};
  std::optional<double> word_spacing{};
  std::vector<ReaderTextDecoration> decorations{};  // Drawn in this order, over the text.
  std::optional<BoxSpan> decoration_span{};         // Without one, the lines cross the whole of the text's rectangle.

  // The inline box around the text.
  std::optional<ReaderColor> background_color{};
  std::optional<Edges<double>> padding{};
  std::optional<Edges<std::optional<ReaderRunBorderEdge>>> borders{};
  std::optional<double> border_radius{};
  std::optional<BoxExtent> box_extent{};  // Without one, the box is the text's rectangle with padding and borders.
  // The pieces of one inline element that stand side by side on a line share one box, which the first of them paints;
  // this is how far they reach. Without it, the box holds the text's own rectangle.
  std::optional<BoxSpan> box_span{};
  // Whether the text begins its inline element, and whether it ends it: only then has its box a left side, or a right
  // one. A text that begins its element never shares the decoration line of the text before.
  bool first_piece = false;
  bool last_piece = false;

  bool has_inline_box() const { return background_color || padding || borders; }
};

// An immutable paint that any number of commands and primitives share.
class RunPaint {
 public:
  explicit RunPaint(ReaderRunPaint paint);

  const ReaderRunPaint& operator*() const { return *paint_; }
  const ReaderRunPaint* operator->() const { return paint_.get(); }

  // Without inline box and decoration; this very paint when it has neither.
  RunPaint glyphs_only() const;

  // The same font and colour at another size, and nothing else.
  RunPaint for_ruby(double font_size) const;

 private:
  std::shared_ptr<const ReaderRunPaint> paint_;
};

// Which piece of its inline item a text is. Only the first has a left side to its box, and only the last a right one.
struct RunPiece {
  bool first = false;
  bool last = false;
  double extra_letter_spacing = 0;
  bool paints_box = true;  // False for a text whose inline box is painted with another text's.
};

// Whether text in this style stands in an inline box that shows: one with a background, padding or borders.
bool paints_inline_box(const style::InlineFormattingStyle& style);

// Fails for a colour that cannot be painted.
PaintResult<RunPaint> run_paint(const style::InlineFormattingStyle& style, FamilyStack family_stack, RunPiece piece);

}  // namespace vesk::render
