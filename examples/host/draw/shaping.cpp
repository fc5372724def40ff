/*
 * Turns a text record into positioned glyphs with HarfBuzz. The text is first cut into pieces of
 * one face and one script, then each piece is shaped, and its glyph clusters are set at the
 * origins that the record gives for the characters. All offsets, in pieces, buffers and records
 * alike, count bytes from the start of the record's text, which is what lets the steps be matched
 * with each other. The record's positions also serve to tell its direction and whether a ligature
 * fits.
 */
#include "host/draw/shaping.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace vesk::host {
namespace {

using ShapeBuffer = Handle<hb_buffer_t, hb_buffer_destroy>;
/// Before shaping, a code point and its byte offset; afterwards, a glyph and the byte offset of its cluster.
using Info = hb_glyph_info_t;

/// A stretch of a record that is shaped at once: bytes in one face and one script.
struct Piece {
  // Byte offsets into the record's text; the end is exclusive.
  std::uint32_t begin = 0, end = 0;
  const Typeface* face = nullptr;
  hb_script_t script = HB_SCRIPT_COMMON;
};

// HarfBuzz gets the whole text and the range to shape, so it sees the characters around a piece
// and can join Arabic letters across its edges. It also makes the clusters offsets into the whole
// text, not into the piece.
ShapeBuffer buffer_of(const std::string& text, std::size_t begin, std::size_t end) {
  ShapeBuffer buffer(hb_buffer_create());
  hb_buffer_add_utf8(buffer.get(), text.data(), static_cast<int>(text.size()), static_cast<unsigned>(begin),
                     static_cast<int>(end - begin));
  return buffer;
}

// The span points into the buffer, so the buffer must outlive it and not be changed meanwhile.
std::span<const Info> infos_of(const ShapeBuffer& buffer) {
  return {hb_buffer_get_glyph_infos(buffer.get(), nullptr), hb_buffer_get_length(buffer.get())};
}

// Spaces, punctuation, marks and the like have no script of their own and give no value, so that
// they can take the script of their surroundings.
std::optional<hb_script_t> own_script(const Info& character) {
  const hb_script_t script = hb_unicode_script(hb_unicode_funcs_get_default(), character.codepoint);
  if (script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN) return std::nullopt;
  return script;
}

/// Whether a character belongs to the one before it.
bool is_attached(const Info& character) {
  switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), character.codepoint)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_FORMAT: return true;
    default: return false;
  }
}

// Picks the candidate that maps the most characters of the grapheme, and the earliest among
// equals: counts of 1, 2 and 2 choose the second. If none maps any, the first one is taken. There
// must be at least one candidate, as the result is dereferenced.
const Typeface* face_for(std::span<const Info> grapheme, std::span<const FontSet::Candidate> candidates) {
  return std::ranges::max_element(candidates, {},
                                  [&](const FontSet::Candidate& candidate) {
                                    return std::ranges::count_if(grapheme, [&](const Info& character) {
                                      return candidate.maps(character.codepoint);
                                    });
                                  })
      ->face;
}

std::vector<Piece> itemize(const std::string& text, std::span<const FontSet::Candidate> candidates) {
  const ShapeBuffer buffer = buffer_of(text, 0, text.size());
  const std::span<const Info> characters = infos_of(buffer);
  std::vector<Piece> pieces;
  for (auto base = characters.begin(); base != characters.end();) {
    // A joiner that leads the record stands for the text before it, and is shaped with the letter that follows.
    const auto letter = std::find_if_not(base, characters.end(), is_attached);
    // A grapheme is any leading attached characters, one letter and the attached characters after
    // it, so an e with a combining accent stays in one face. If only attached characters are left,
    // they form the last grapheme, and the search must not step past the end.
    const auto next = std::find_if_not(letter == characters.end() ? letter : letter + 1, characters.end(), is_attached);
    const Typeface* face = face_for({base, next}, candidates);
    const std::optional<hb_script_t> script = own_script(*base);
    // A piece goes on while the face stays the same and the scripts do not conflict. In Latin
    // letters, a space and Cyrillic letters that share a face, the space stays with the Latin
    // piece and the first Cyrillic letter starts a new one.
    const auto continues = [&](const Piece& piece) {
      return piece.face == face && (!script || piece.script == HB_SCRIPT_COMMON || piece.script == script);
    };
    if (pieces.empty() || !continues(pieces.back())) pieces.push_back({.begin = base->cluster, .face = face});
    // A piece that began with, say, a quotation mark takes the script of the first letter that has
    // one.
    pieces.back().script = script.value_or(pieces.back().script);
    // Each piece ends where the next grapheme starts, so the pieces cover the text without gaps.
    pieces.back().end = next == characters.end() ? static_cast<std::uint32_t>(text.size()) : next->cluster;
    base = next;
  }
  return pieces;
}

// Where char is signed, the bytes of non-ASCII characters are negative and would pass for control
// characters without the cast.
bool is_control(char byte) { return static_cast<unsigned char>(byte) < ' '; }

/// Shapes one piece, and sets each of the shaper's clusters where the record puts its characters.
class PieceSetter {
 public:
  // The record, piece and language are kept by reference and must outlive the setter. The scale
  // turns font units into the record's units: at a font size of 16 and 2000 units per em, an
  // advance of 1000 becomes 8.
  PieceSetter(const Text& run, const Piece& piece, TextDirection direction, const std::string& language)
      : run_(run),
        piece_(piece),
        direction_(direction),
        language_(language),
        scale_(run.font_size / piece.face->units_per_em()) {}

  /// Letter spacing, justification and vertical setting all show as ligatures that do not fill their room.
  std::vector<Glyph> glyphs() {
    static constexpr hb_feature_t kNoLigatures[] = {
        {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    };
    set({});
    // Whether a ligature fits is known only after setting it, so the piece is set with ligatures
    // first. One that does not fit makes the whole piece be set again without them, and set()
    // drops the glyphs of the first attempt.
    if (has_loose_ligature_) set(kNoLigatures);
    return std::move(glyphs_);
  }

 private:
  void set(std::span<const hb_feature_t> features) {
    const ShapeBuffer buffer = shaped(features);
    const std::span<const Info> infos = infos_of(buffer);
    const std::span positions(hb_buffer_get_glyph_positions(buffer.get(), nullptr), infos.size());
    glyphs_.clear();
    for (std::size_t first = 0, last = 0; first < infos.size(); first = last) {
      while (last < infos.size() && infos[last].cluster == infos[first].cluster) ++last;
      // A cluster reaches to the start of the next one, which holds only because shaped() returns
      // clusters in text order. In "office" with an ffi ligature the clusters start at 0, 1, 4 and
      // 5, so the ligature covers the bytes from 1 to 4.
      const std::uint32_t end = last < infos.size() ? infos[last].cluster : piece_.end;
      set_cluster(infos.subspan(first, last - first), positions.subspan(first, last - first), end);
    }
  }

  /// The clusters come in the order of the text, and the glyphs of each from left to right.
  ShapeBuffer shaped(std::span<const hb_feature_t> features) const {
    const bool backwards = direction_ == TextDirection::RightToLeft;
    ShapeBuffer buffer = buffer_of(run_.text, piece_.begin, piece_.end);
    hb_buffer_set_direction(buffer.get(), backwards ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer.get(), piece_.script);
    hb_buffer_set_language(buffer.get(), hb_language_from_string(language_.c_str(), -1));
    hb_shape(piece_.face->font(), buffer.get(), features.data(), static_cast<unsigned>(features.size()));
    // HarfBuzz returns right-to-left text from left to right, with the last cluster first. This
    // reverses the clusters but not the glyphs within each.
    if (backwards) hb_buffer_reverse_clusters(buffer.get());
    return buffer;
  }

  void set_cluster(std::span<const Info> infos, std::span<const hb_glyph_position_t> positions, std::uint32_t end) {
    // The binary searches need the record's clusters sorted by offset. The range from first to
    // last holds those that this shaped cluster covers, and the pen starts at the leftmost of
    // them, since its glyphs are laid out from left to right even in right-to-left text.
    const auto first = std::ranges::lower_bound(run_.clusters, infos.front().cluster, {}, &Cluster::offset);
    const auto last = std::ranges::lower_bound(run_.clusters, end, {}, &Cluster::offset);
    // Control characters such as tabs and line breaks yield no glyph and do not move the pen.
    if (is_control(run_.text[infos.front().cluster])) return;
    // Characters without a cluster of their own go on from the ones before them.
    if (first < last)
      pen_ = std::ranges::min(std::span(first, last), {}, [](const Cluster& c) { return c.origin.x; }).origin;

    for (std::size_t i = 0; i < infos.size(); ++i) {
      // HarfBuzz measures y upwards and the record downwards, hence the subtraction.
      const Point origin{pen_.x + positions[i].x_offset * scale_, pen_.y - positions[i].y_offset * scale_};
      glyphs_.push_back({piece_.face, infos[i].codepoint, origin});
      pen_.x += positions[i].x_advance * scale_;
    }

    // Only a shaped cluster that covers several of the record's can be a ligature that does not
    // fit. At a font size of 20 the tolerance is 0.6: if the pen ends at 30 and the next character
    // is placed at 32, the ligature is loose.
    if (last - first > 1 && direction_ == TextDirection::LeftToRight) {
      const double room_end = last == run_.clusters.end() ? run_.rect.x + run_.rect.width : last->origin.x;
      if (first[1].origin.y != pen_.y || std::abs(room_end - pen_.x) > kTolerance * run_.font_size)
        has_loose_ligature_ = true;
    }
  }

  static constexpr double kTolerance = 0.03;  // Of the font size.

  const Text& run_;
  const Piece& piece_;
  TextDirection direction_;
  const std::string& language_;
  double scale_;
  // Needs a record with at least one cluster, which shape() checks first.
  Point pen_ = run_.clusters.front().origin;
  std::vector<Glyph> glyphs_;
  bool has_loose_ligature_ = false;
};

}  // namespace

// The positions decide before the characters do: a last cluster to the left of the first means
// right to left. Clusters at different heights count as left to right.
std::optional<TextDirection> direction_of(const Text& run) {
  if (run.clusters.empty()) return std::nullopt;
  const Point first = run.clusters.front().origin, last = run.clusters.back().origin;
  if (last.y != first.y) return TextDirection::LeftToRight;
  if (last.x != first.x) return last.x < first.x ? TextDirection::RightToLeft : TextDirection::LeftToRight;

  // With one position only, the first character that has a script of its own decides. Digits or
  // brackets alone give no value, and the caller has to look elsewhere.
  const ShapeBuffer buffer = buffer_of(run.text, 0, run.text.size());
  for (const Info& character : infos_of(buffer)) {
    if (const auto script = own_script(character)) {
      const bool backwards = hb_script_get_horizontal_direction(*script) == HB_DIRECTION_RTL;
      return backwards ? TextDirection::RightToLeft : TextDirection::LeftToRight;
    }
  }
  return std::nullopt;
}

std::vector<Glyph> shape(const Text& run, const FontSet& fonts, TextDirection direction, const std::string& language) {
  const std::vector<FontSet::Candidate> candidates = fonts.candidates(run);
  std::vector<Glyph> glyphs;
  // Both checks are needed below: choosing a face requires a candidate, and setting a piece
  // requires a first cluster.
  if (candidates.empty() || run.clusters.empty()) return glyphs;
  for (const Piece& piece : itemize(run.text, candidates)) {
    const std::vector<Glyph> set = PieceSetter(run, piece, direction, language).glyphs();
    glyphs.insert(glyphs.end(), set.begin(), set.end());
  }
  return glyphs;
}

}  // namespace vesk::host
