// The tables are written as lists of 16-bit words, in the order of the OpenType specification.
#include "fuzz/common/small_font.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "base/sha256.h"

namespace vesk::fuzz {
namespace {

struct CharacterRange {
  int first, count, advance;
};

// Has to stay in ascending order without overlaps, because glyph_of stops at the first range that
// ends above the character. Glyphs are numbered through the ranges from 1, as 0 is the missing
// glyph: 1 to 95, 96 to 111, 112 to 143 and 144 to 175.
constexpr CharacterRange kRanges[] = {{0x20, 95, 500}, {0x300, 16, 0}, {0x3000, 32, 1000}, {0x3041, 32, 1000}};

// 'A' gives 1 + 0x41 - 0x20 = 34. The character must lie in a range or after the last one; for a
// gap between ranges the result means nothing.
constexpr int glyph_of(int character) {
  int glyph = 1;
  for (const auto& [first, count, advance] : kRanges) {
    if (character < first + count) return glyph + character - first;
    glyph += count;
  }
  return glyph;
}

constexpr int kLigature = glyph_of(0xFFFF);  // The one glyph after those of the characters.
constexpr int kGlyphCount = kLigature + 1;

// Big-endian, keeping the low 16 bits of each value: -80 becomes FF B0. A 32-bit field therefore
// takes two values, the high word first.
std::string words(std::initializer_list<int> values) {
  std::string bytes;
  for (const int value : values) bytes += {static_cast<char>(value >> 8), static_cast<char>(value)};
  return bytes;
}

std::string zeros(std::size_t word_count) { return std::string(2 * word_count, '\0'); }

int size_of(const std::string& bytes) { return static_cast<int>(bytes.size()); }

std::string character_map() {
  std::string groups;
  for (const auto& [first, count, advance] : kRanges) {
    groups += words({0, first, 0, first + count - 1, 0, glyph_of(first)});
  }
  return words({0, 1, 3, 10, 0, 12}) + words({12, 0, 0, 16 + size_of(groups), 0, 0, 0, std::ssize(kRanges)}) + groups;
}

// One entry for every glyph, 1 + 175 + 1 = 177, which has to match the kGlyphCount that hhea and
// maxp state.
std::string horizontal_metrics() {
  std::string metrics = words({600, 0});
  for (const auto& [first, count, advance] : kRanges) {
    for (int i = 0; i < count; ++i) metrics += words({advance, 0});
  }
  return metrics + words({800, 0});
}

struct Feature {
  std::string tag;
  int lookup_type;
  std::string subtable;
};

// GSUB or GPOS, with one lookup for each feature, and all of them for the default script.
std::string layout_table(const std::vector<Feature>& features) {
  const int count = static_cast<int>(features.size());
  std::string scripts = words({1}) + "DFLT" + words({8, 4, 0, 0, 0xFFFF, count});
  std::string feature_records = words({count}), feature_tables;
  std::string lookup_offsets = words({count}), lookups;
  for (int i = 0; i < count; ++i) {
    scripts += words({i});
    // The offset counts from the start of the list and is taken before the table is appended. With
    // two features the records end at 2 + 6 * 2 = 14, so the 6-byte tables lie at 14 and 20.
    feature_records += features[i].tag + words({2 + 6 * count + size_of(feature_tables)});
    feature_tables += words({0, 1, i});
    lookup_offsets += words({2 + 2 * count + size_of(lookups)});
    lookups += words({features[i].lookup_type, 0, 1, 8}) + features[i].subtable;
  }
  const std::string feature_list = feature_records + feature_tables;
  return words({1, 0, 10, 10 + size_of(scripts), 10 + size_of(scripts) + size_of(feature_list)}) + scripts +
         feature_list + lookup_offsets + lookups;
}

// Offsets in a subtable count from its own start: the 8-byte head puts the coverage at 8, whose 6
// bytes put what follows at 14.
std::string substitutions() {
  return layout_table({
      {"liga", 4, words({1, 8, 1, 14}) + words({1, 1, glyph_of('f')}) + words({1, 4, kLigature, 2, glyph_of('i')})},
      // Multiple substitution: one character becomes two glyphs.
      {"ccmp", 2, words({1, 8, 1, 14}) + words({1, 1, glyph_of('&')}) + words({2, glyph_of('e'), glyph_of('t')})},
  });
}

std::string positioning() {
  constexpr int kAdvanceOnly = 4;
  return layout_table({
      {"halt", 1, words({1, 8, kAdvanceOnly, -500}) + words({2, 1, glyph_of(0x3001), glyph_of(0x300F), 0})},
      {"kern", 2,
       words({1, 12, kAdvanceOnly, 0, 1, 18}) + words({1, 1, glyph_of('A')}) + words({1, glyph_of('V'), -80})},
  });
}

// `start` is where in its file the face lies.
std::string face_at(int start) {
  constexpr int kUseTypoMetrics = 0x80;
  const std::pair<std::string, std::string> tables[] = {
      {"GPOS", positioning()},
      {"GSUB", substitutions()},
      {"OS/2", words({4, 500, 400, 5}) + zeros(27) + words({kUseTypoMetrics, 0x20, 0x3060, 800, -200, 90, 900, 250}) +
                   zeros(4) + words({450, 700}) + zeros(3)},
      {"cmap", character_map()},
      {"head", words({1, 0, 1, 0, 0, 0, 0x5F0F, 0x3CF5, 0, 1000}) + zeros(17)},
      {"hhea", words({1, 0, 900, -250, 40}) + zeros(12) + words({kGlyphCount})},
      {"hmtx", horizontal_metrics()},
      {"maxp", words({0, 0x5000, kGlyphCount})},
      {"name", words({0, 1, 18, 3, 1, 0x409, 1, 10, 0}) + words({'S', 'm', 'a', 'l', 'l'})},
  };
  constexpr int kTableCount = std::size(tables);
  // The last three words follow from nine tables: 8 * 16 = 128, log2(8) = 3 and 9 * 16 - 128 = 16.
  // They change with the number of tables.
  std::string directory = words({1, 0, kTableCount, 128, 3, 16});
  std::string content;
  for (const auto& [tag, table] : tables) {
    // Offsets count from the start of the file rather than of the face, which is why start is
    // added.
    directory += tag + words({0, 0, 0, start + 12 + 16 * kTableCount + size_of(content), 0, size_of(table)});
    content += table;
    // Pads to a multiple of four once the true size is recorded: after 9 bytes come 3 zeros, as
    // unsigned negation wraps.
    content.append(-content.size() % 4, '\0');
  }
  return directory + content;
}

}  // namespace

const Bytes& small_font() {
  static const Bytes font = to_bytes(face_at(0));
  return font;
}

Bytes small_font_collection() {
  // Tag and eight words: 4 + 8 * 2 = 20. Both offsets point at the one face that follows.
  constexpr int kHeaderSize = 20;
  return to_bytes("ttcf" + words({1, 0, 0, 2, 0, kHeaderSize, 0, kHeaderSize}) + face_at(kHeaderSize));
}

runtime::RuntimePinnedFontFaceInput face_input(Bytes font, runtime::GenericRole role) {
  // Has to be computed before font is moved from.
  std::string digest = to_hex(sha256(font));
  return {.bytes = std::move(font), .expected_sha256 = std::move(digest), .role = role};
}

const runtime::RuntimePinnedFontPolicy& small_font_policy() {
  static const auto policy = runtime::RuntimePinnedFontPolicy::from_input({{face_input(small_font())}}).value();
  return policy;
}

}  // namespace vesk::fuzz
