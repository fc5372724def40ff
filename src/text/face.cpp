/*
 * Turns the bytes of a font file into `Face` objects and answers questions about them through
 * HarfBuzz. `open_all` unpacks the file, drops the faces that fail the table checks, and reads
 * attributes and metrics once for the rest; glyphs, advances and names are looked up on request.
 * The answers about `halt` are worked out at the first question and kept in mutable members, so
 * even const methods write. `check_static_face` applies the same table checks without building a
 * `Face`.
 */
#include "text/face.h"

#include <algorithm>
#include <array>
#include <utility>

#include <hb-ot.h>

#include "base/arithmetic.h"
#include "text/feature_lookup.h"
#include "text/font_table.h"
#include "text/glyph_cache.h"
#include "text/harfbuzz.h"
#include "text/web_font.h"

namespace vesk::text {
namespace {

// Opening one face of a collection checks the headers of all, and a face costs a file only four bytes.
constexpr unsigned kMostFacesInFile = 256;

// The least lengths in bytes that make the fixed offsets below readable: 78 bytes of `OS/2` cover
// the typographic metrics at 68 to 73, while the x-height at 86 needs the longer form.
constexpr std::size_t kHeadSize = 54;
constexpr std::size_t kMaxpSize = 6;
constexpr std::size_t kHheaSize = 36;
constexpr std::size_t kOs2Size = 78;
constexpr std::size_t kOs2WithHeightsSize = 96;

// Bits of fsSelection in `OS/2`, and of macStyle in `head`.
constexpr std::uint16_t kItalic = 1 << 0;
constexpr std::uint16_t kUseTypoMetrics = 1 << 7;
constexpr std::uint16_t kOblique = 1 << 9;
constexpr std::uint16_t kMacBold = 1 << 0;
constexpr std::uint16_t kMacItalic = 1 << 1;

// Copies nothing and has no release callback, so the bytes must outlive the blob and whatever is
// made from it.
HbBlob borrow(ByteSpan file) {
  return HbBlob(hb_blob_create(as_text(file).data(), saturating_cast<unsigned>(file.size()), HB_MEMORY_MODE_READONLY,
                               nullptr, nullptr));
}

// Empty when the face lacks it. The bytes are the face's.
FontTable table(hb_face_t* face, Tag name) {
  // This reference is dropped on return, yet the view stays good: HarfBuzz cuts the tables of a
  // face made from a blob out of that blob's memory.
  const HbBlob blob(hb_face_reference_table(face, name));
  unsigned length = 0;
  const char* data = hb_blob_get_data(blob.get(), &length);
  return FontTable(as_bytes({data, length}));
}

std::uint16_t units_per_em(hb_face_t* face) { return table(face, tag("head")).u16(18); }

// HarfBuzz makes a face of any bytes at all.
bool is_parseable(hb_face_t* face) {
  return table(face, tag("head")).holds(kHeadSize) && units_per_em(face) > 0 &&
         table(face, tag("maxp")).holds(kMaxpSize) && table(face, tag("hhea")).holds(kHheaSize);
}

bool has_character_map(hb_face_t* face) {
  constexpr std::size_t kEncodingRecordSize = 8;
  return table(face, tag("cmap")).holds_list(2, kEncodingRecordSize);
}

// The table gives the offset of its axes at byte 4 and their count at byte 8. With an offset of 16
// and two axes it must hold 16 + 2 * 20 = 56 bytes; a count of 0 means no variation.
bool has_variation_axes(hb_face_t* face) {
  constexpr std::size_t kAxisRecordSize = 20;
  const FontTable fvar = table(face, tag("fvar"));
  return fvar.u16(8) > 0 && fvar.holds(fvar.u16(4) + fvar.u16(8) * kAxisRecordSize);
}

VerticalMetrics vertical_metrics(FontTable source, std::size_t at) {
  return {source.i16(at), source.i16(at + 2), source.i16(at + 4)};
}

// Starts from `hhea`, which `is_parseable` has already checked. An `OS/2` table that is too short
// leaves the optional metrics unset.
FaceMetrics read_metrics(hb_face_t* face) {
  FaceMetrics metrics{.units_per_em = units_per_em(face), .line = vertical_metrics(table(face, tag("hhea")), 4)};
  const FontTable os2 = table(face, tag("OS/2"));
  if (!os2.holds(kOs2Size)) return metrics;
  metrics.typographic = vertical_metrics(os2, 68);
  if ((os2.u16(62) & kUseTypoMetrics) != 0) metrics.line = *metrics.typographic;
  // The x-height entered the table with version 2, so the version is tested as well as the length.
  if (os2.u16(0) >= 2 && os2.holds(kOs2WithHeightsSize)) metrics.x_height = os2.i16(86);
  return metrics;
}

// Without a usable `OS/2` table, the two style bits of `head` must do, and the width stays normal.
// Values out of range in `OS/2` leave the defaults in place.
FontAttributes read_attributes(hb_face_t* face) {
  FontAttributes attributes;
  const FontTable os2 = table(face, tag("OS/2"));
  if (!os2.holds(kOs2Size)) {
    const std::uint16_t mac_style = table(face, tag("head")).u16(44);
    if ((mac_style & kMacBold) != 0) attributes.weight = 700;
    if ((mac_style & kMacItalic) != 0) attributes.style.slant = Slant::Italic;
    return attributes;
  }
  // Indexed by the width class less one: class 3 gives 0.75, class 5 the normal 1.
  constexpr std::array kWidthClasses = {0.5F, 0.625F, 0.75F, 0.875F, 1.0F, 1.125F, 1.25F, 1.5F, 2.0F};
  if (const std::uint16_t weight = os2.u16(4); weight >= 1 && weight <= 1000) attributes.weight = weight;
  if (const std::uint16_t width = os2.u16(6); width >= 1 && width <= 9) attributes.width = kWidthClasses[width - 1];
  // Italic is tested last, so it wins where a font sets both bits.
  if ((os2.u16(62) & kOblique) != 0) attributes.style.slant = Slant::Oblique;
  if ((os2.u16(62) & kItalic) != 0) attributes.style.slant = Slant::Italic;
  return attributes;
}

std::string read_name(hb_face_t* face, hb_ot_name_id_t id, hb_language_t language) {
  // HarfBuzz counts a terminator, for which a string has room.
  std::string name(hb_ot_name_get_utf8(face, id, language, nullptr, nullptr), '\0');
  // Goes in as the room for text and terminator, and comes back as the length written without it.
  auto size = static_cast<unsigned>(name.size() + 1);
  hb_ot_name_get_utf8(face, id, language, &size, name.data());
  name.resize(size);
  return name;
}

// In English, or else in the first language that the font has it in.
std::string read_name(hb_face_t* face, hb_ot_name_id_t id) {
  if (std::string name = read_name(face, id, hb_language_from_string("en", -1)); !name.empty()) return name;
  unsigned count = 0;
  const hb_ot_name_entry_t* first = hb_ot_name_list_names(face, &count);
  const std::span entries(first, count);
  const auto entry = std::ranges::find(entries, id, &hb_ot_name_entry_t::name_id);
  return entry == entries.end() ? std::string() : read_name(face, id, entry->language);
}

}  // namespace

void Face::Release::operator()(hb_font_t* font) const { hb_font_destroy(font); }

// Takes over the caller's reference to `font`. `file_` is declared before `font_`, so the font is
// destroyed first, while the bytes it reads are still there.
Face::Face(SharedBytes file, hb_font_t* font) : file_(std::move(file)), font_(font) {}

std::vector<std::unique_ptr<Face>> Face::open_all(const SharedBytes& packed) {
  std::vector<std::unique_ptr<Face>> faces;
  const SharedBytes file = unpack_web_font(packed);
  if (!file) return faces;
  const HbBlob blob = borrow(*file);
  const unsigned count = std::min(hb_face_count(blob.get()), kMostFacesInFile);
  for (unsigned index = 0; index < count; ++index) {
    const HbFace tables(hb_face_create(blob.get(), index));
    // Skipped faces leave no gap, so a place in the result need not be the face's index in the
    // file.
    if (!is_parseable(tables.get()) || !has_character_map(tables.get())) continue;
    std::unique_ptr<Face> face(new Face(file, font_with_glyph_cache(tables.get()).release()));
    face->attributes_ = read_attributes(tables.get());
    face->metrics_ = read_metrics(tables.get());
    face->has_advances_ = table(tables.get(), tag("hmtx")).holds(4);
    faces.push_back(std::move(face));
  }
  return faces;
}

// HarfBuzz's empty font is a shared, inert object that ignores being destroyed. The metrics keep
// their defaults, with 1000 units per em and no height.
std::unique_ptr<Face> Face::blank() { return std::unique_ptr<Face>(new Face(nullptr, hb_font_get_empty())); }

// The typographic name comes first because the older family name may carry part of the style, such
// as a weight.
std::string Face::family_name() const {
  hb_face_t* face = hb_font_get_face(font_.get());
  std::string name = read_name(face, HB_OT_NAME_ID_TYPOGRAPHIC_FAMILY);
  return name.empty() ? read_name(face, HB_OT_NAME_ID_FONT_FAMILY) : name;
}

std::optional<GlyphId> Face::glyph(char32_t c) const {
  hb_codepoint_t id = 0;
  return hb_font_get_nominal_glyph(font_.get(), c, &id) != 0 && id != 0 ? std::optional(id) : std::nullopt;
}

// HarfBuzz returns a bare number and cannot report a missing advance, hence the checks before the
// call.
std::optional<std::int32_t> Face::advance(GlyphId glyph) const {
  if (!has_advances_ || glyph >= hb_face_get_glyph_count(hb_font_get_face(font_.get()))) return std::nullopt;
  return hb_font_get_glyph_h_advance(font_.get(), glyph);
}

bool Face::has_halt() const {
  if (!has_halt_) {
    hb_face_t* face = hb_font_get_face(font_.get());
    has_halt_ =
        lists_feature(table(face, tag("GSUB")), tag("halt")) || lists_feature(table(face, tag("GPOS")), tag("halt"));
  }
  return *has_halt_;
}

// Without a glyph there is nothing to test, so the character counts as covered. So does each
// character of a face that has `halt` in GSUB alone, as `may_adjust_glyph` then finds no
// positioning lookups.
bool Face::halt_covers(char32_t c) const {
  for (const auto& [character, covered] : halt_coverage_) {
    if (character == c) return covered;
  }
  const std::optional<GlyphId> id = glyph(c);
  const bool covered = !id || may_adjust_glyph(table(hb_font_get_face(font_.get()), tag("GPOS")), tag("halt"), *id);
  halt_coverage_.emplace_back(c, covered);
  return covered;
}

// The bytes are read as they are, without the unpacking that `open_all` does, and are needed only
// during the call. A variable font without a character map is reported as `Variable`, since that
// test comes first.
std::optional<FaceDefect> check_static_face(ByteSpan file) {
  const HbBlob blob = borrow(file);
  const HbFace face(hb_face_create(blob.get(), 0));
  if (!is_parseable(face.get())) return FaceDefect::Unparseable;
  if (has_variation_axes(face.get())) return FaceDefect::Variable;
  if (!has_character_map(face.get())) return FaceDefect::Unshapeable;
  return std::nullopt;
}

}  // namespace vesk::text
