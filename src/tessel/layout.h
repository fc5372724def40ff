// A shaped paragraph and, once it is broken, its lines. Every character has exactly one cluster record, and the
// records are in text order whatever the direction, so a cluster's index is also its character's.
// A layout borrows the faces of the `LayoutContext` that built it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "tessel/style.h"
#include "text/face.h"
#include "text/unicode.h"

namespace vesk::tessel {

// Indices into one of a layout's lists, the end excluded.
struct IndexRange {
  std::uint32_t start = 0;
  std::uint32_t end = 0;

  bool empty() const { return start >= end; }
  std::uint32_t size() const { return end - start; }
  bool operator==(const IndexRange&) const = default;
};

// Where a paragraph takes its direction from: its element, or its first strong character (UAX #9 rules P2 and P3).
enum class BaseDirection : std::uint8_t { FirstStrong, LeftToRight, RightToLeft };

// What lies before a character.
enum class Boundary : std::uint8_t { None, Line, Mandatory };

constexpr bool is_space(char32_t c) { return c == U' ' || c == U'\u00A0'; }
constexpr bool is_newline(char32_t c) { return c == U'\n' || c == U'\r' || c == U'\u2028' || c == U'\u2029'; }

// Something of a fixed size that stands on the baseline between two characters.
struct InlineBox {
  std::uint64_t id = 0;
  std::uint32_t index = 0;  // the byte of the text that it stands before
  float width = 0;
  float height = 0;
};

// A character that the bidi algorithm reads between two characters of the text and that is never shown: a box, as an
// object replacement character, or an explicit embedding, override or isolate with which an element sets its
// direction. It stands before the byte at `index`.
struct BidiInsertion {
  std::uint32_t index = 0;
  char32_t character = 0;
};

struct InlineBoxData {
  InlineBox box;
  std::uint32_t cluster = 0;    // the record that it stands before
  std::uint8_t bidi_level = 0;  // as an object replacement character in the text
};

// The font of a run at the run's size. A run is a stretch of text that was shaped in one piece; runs that are set
// alike may share one record.
struct RunData {
  const text::Face* face = nullptr;  // never null in a layout
  text::Synthesis synthesis;
  float font_size = 0;
  float ascent = 0;
  float descent = 0;  // positive below the baseline
  float leading = 0;

  float line_height(const LineHeight& style) const;
};

struct Glyph {
  text::GlyphId id = 0;
  float x = 0;
  float y = 0;  // downwards
  float advance = 0;
};

// Characters that the shaper made one cluster of (a ligature, a base with its marks) share its advance evenly. The
// logically first of them is the ligature's start and holds the glyphs; the others are its components.
struct ClusterData {
  char32_t character = 0;
  std::uint32_t text_offset = 0;  // from the start of the paragraph
  std::uint32_t style_index = 0;
  std::uint32_t run_index = 0;
  float advance = 0;        // letter and word spacing included
  std::uint32_t glyph = 0;  // the first of its glyphs in the layout's list, or the id of an inline glyph
  std::uint32_t glyph_count = 0;
  text::Script script = text::Script::Latin;  // as shaped: punctuation has that of the text before it
  std::uint8_t bidi_level = 0;
  Boundary boundary = Boundary::None;
  bool starts_grapheme : 1 = false;
  bool starts_item : 1 = false;  // a box stands here, or the script, level or a shaping style changes
  bool starts_run : 1 = false;   // an item starts here, or the font changes
  bool is_ligature_start : 1 = false;
  bool is_ligature_component : 1 = false;
  bool has_inline_glyph : 1 = false;  // its one glyph has no offset, and so needs no record
  bool is_safe_to_cut : 1 = false;    // shaping the two sides apart would give the same glyphs

  bool is_rtl() const { return bidi_level % 2 == 1; }
};

enum class BreakReason : std::uint8_t {
  None,       // the paragraph ended
  Regular,    // at an opportunity
  Explicit,   // after a newline
  Emergency,  // inside a word, or after a box that is wider than the line
};
std::string_view debug_name(BreakReason reason);

// A box, or the part of one run that lies on a line.
struct LineItemData {
  enum class Kind : std::uint8_t { TextRun, InlineBox };
  Kind kind = Kind::TextRun;
  std::uint8_t bidi_level = 0;
  std::uint32_t index = 0;   // into the runs or the inline boxes
  IndexRange cluster_range;  // empty for a box
  float advance = 0;
};

struct LineData {
  TextRange text_range;  // of a line without text: empty, at its first box or at the end of the text
  IndexRange cluster_range;
  IndexRange box_range;
  IndexRange item_range;  // in visual order
  float ascent = 0;
  float descent = 0;
  float leading = 0;
  float line_height = 0;
  float baseline = 0;
  float offset = 0;   // set by alignment
  float advance = 0;  // trailing white space included
  float trailing_whitespace = 0;
  float x_offset = 0;
  float max_advance = 0;  // the far edge: `x_offset` plus the width that the line was given
  float min_coord = 0;
  float max_coord = 0;
  float indent = 0;
  double top = 0;                // the heights of the lines before it
  std::uint32_t num_spaces = 0;  // that take a share of justification
  BreakReason break_reason = BreakReason::None;

  bool is_rtl = false;  // the direction of the bidi paragraph that it starts in
  // It ended for want of room, and not at a newline or with the paragraph.
  bool is_wrapped() const { return break_reason == BreakReason::Regular || break_reason == BreakReason::Emergency; }
};

struct TextIndent {
  float amount = 0;
  bool each_line = false;  // a line after a newline counts as a first line too
  bool hanging = false;    // indents the lines that are not first lines
};

struct ContentWidths {
  float min = 0;
  float max = 0;
};

struct Layout {
  // Set by building.
  std::vector<ResolvedStyle> styles;
  std::vector<InlineBoxData> inline_boxes;  // in text order
  std::vector<RunData> runs;
  std::vector<ClusterData> clusters;  // an empty text without boxes has one, for a space that takes no bytes
  std::vector<Glyph> glyphs;
  std::uint32_t text_length = 0;
  bool is_rtl = false;  // of its first bidi paragraph
  // Where text that takes its direction from its first letter starts a bidi paragraph after a newline, and whether that
  // one is right to left. Empty when the whole text is one.
  std::vector<std::pair<std::uint32_t, bool>> later_paragraphs;

  // The caller's, read by line breaking.
  TextIndent indent;
  bool quantize = true;  // puts baselines on whole pixels

  // Set by line breaking and alignment.
  std::vector<LineData> lines;
  std::vector<LineItemData> line_items;
  float width = 0;
  float full_width = 0;  // trailing white space included
  float height = 0;
  bool justified = false;

  std::uint32_t cluster_count() const { return static_cast<std::uint32_t>(clusters.size()); }
  std::span<ClusterData> clusters_in(IndexRange range) { return {clusters.data() + range.start, range.size()}; }
  std::span<const ClusterData> clusters_in(IndexRange range) const {
    return {clusters.data() + range.start, range.size()};
  }
  // The first byte of a cluster; past the last cluster, the length of the text.
  std::uint32_t text_offset(std::uint32_t cluster) const {
    return cluster < clusters.size() ? clusters[cluster].text_offset : text_length;
  }
  TextRange text_range(IndexRange range) const { return {text_offset(range.start), text_offset(range.end)}; }
  // The number of characters that start before a byte: at a character boundary, that character's cluster.
  std::uint32_t cluster_index(std::uint32_t byte) const;
  IndexRange cluster_range(TextRange range) const { return {cluster_index(range.start), cluster_index(range.end)}; }
  // The direction of the bidi paragraph that holds a cluster.
  bool is_rtl_at(std::uint32_t cluster) const;
  // The sum of the clusters' advances, in text order.
  float advance(IndexRange range) const;

  // The min-content and max-content widths (CSS Sizing 3 §5.1). Needs no lines.
  ContentWidths calculate_content_widths() const;
};

}  // namespace vesk::tessel
