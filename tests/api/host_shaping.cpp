#include "api/host_shaping.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb-ot.h>

#include "api/session.h"
#include "host/draw/face_choice.h"

namespace vesk::host {
namespace {

constexpr double kSlack = 0.5;  // device pixels

std::string ascii_lower(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// The names of a CSS font-family list, unquoted and unescaped, in ASCII lower case.
std::vector<std::string> family_names(std::string_view stack) {
  std::vector<std::string> names(1);
  bool quoted = false;
  for (std::size_t i = 0; i < stack.size(); ++i) {
    if (stack[i] == '"') {
      quoted = !quoted;
    } else if (stack[i] == ',' && !quoted) {
      names.emplace_back();
    } else if (stack[i] != ' ' || quoted) {
      if (stack[i] == '\\' && quoted && i + 1 < stack.size()) ++i;
      names.back() += stack[i];
    }
  }
  for (std::string& name : names) name = ascii_lower(name);
  return names;
}

// The character at a byte of UTF-8 text, and the byte after it.
std::pair<char32_t, std::size_t> character_at(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(i < text.size() ? text[i] : 0); };
  const std::uint8_t lead = byte(at);
  if (lead < 0x80) return {lead, at + 1};
  const int tail = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
  char32_t c = lead & (0x3F >> tail);
  for (int i = 1; i <= tail; ++i) c = c << 6 | (byte(at + i) & 0x3F);
  return {c, at + 1 + tail};
}

bool is_mark(char32_t c) {
  const hb_unicode_general_category_t category = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
  return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
         category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK || category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

// The character at a byte, with the marks that follow it.
std::vector<char32_t> with_marks(std::string_view text, std::size_t at) {
  auto [c, next] = character_at(text, at);
  std::vector<char32_t> characters{c};
  while (next < text.size()) {
    std::tie(c, next) = character_at(text, next);
    if (!is_mark(c)) break;
    characters.push_back(c);
  }
  return characters;
}

// Books may pack their fonts, which FreeType unpacks and HarfBuzz does not read.
hb_face_t* open_face(const Bytes& file) {
  const std::string_view start(reinterpret_cast<const char*>(file.data()), std::min<std::size_t>(file.size(), 4));
  if (start != "wOFF" && start != "wOF2") {
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(file.data()), static_cast<unsigned>(file.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    hb_blob_destroy(blob);
    return face;
  }
  static FT_Library library = [] {
    FT_Library made = nullptr;
    return FT_Init_FreeType(&made) == 0 ? made : nullptr;
  }();
  FT_Face face = nullptr;
  if (library == nullptr ||
      FT_New_Memory_Face(library, file.data(), static_cast<FT_Long>(file.size()), 0, &face) != 0) {
    return hb_face_get_empty();
  }
  hb_face_t* shared = hb_ft_face_create_referenced(face);
  FT_Done_Face(face);
  return shared;
}

std::string file_family(hb_face_t* face) {
  for (const hb_ot_name_id_t id : {HB_OT_NAME_ID_TYPOGRAPHIC_FAMILY, HB_OT_NAME_ID_FONT_FAMILY}) {
    char name[256];
    unsigned size = sizeof name;
    if (hb_ot_name_get_utf8(face, id, hb_language_from_string("en", -1), &size, name) > 0) return name;
  }
  return {};
}

// Punctuation that is set closer than its glyphs advance, as CJK text sets a pair of brackets: the glyph is drawn
// whole, and only its ink has to keep to its room.
bool is_set_close(char32_t c) {
  return (c >= 0x2010 && c <= 0x206F) || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFF65);
}

// A record's cluster: where the characters from its byte offset on begin.
struct Place {
  std::uint32_t offset = 0;
  double x = 0;
};

// The glyphs that show the record's text from `start` to `end`, shaped together in one face.
struct Stretch {
  const HostFaces::Face* face = nullptr;
  std::string family;
  std::uint32_t start = 0, end = 0;
};

bool is_right_to_left(std::span<const Place> places) { return places.size() > 1 && places.back().x < places.front().x; }

class RecordCheck {
 public:
  RecordCheck(const Text& run, const HostFaces& faces, double scale, std::string_view language)
      : run_(run), faces_(faces), scale_(scale), language_(language) {
    for (const Cluster& cluster : run.clusters) places_.push_back({cluster.offset, cluster.origin.x});
    std::ranges::sort(places_, {}, &Place::offset);
  }

  void check(std::vector<CrampedCluster>& found) const {
    for (const Stretch& stretch : stretches()) check(stretch, found);
  }

 private:
  // Where the characters of the cluster `i` end.
  std::uint32_t end_of(std::size_t i) const {
    return i + 1 < places_.size() ? places_[i + 1].offset : static_cast<std::uint32_t>(run_.text.size());
  }

  std::vector<Stretch> stretches() const {
    std::vector<Stretch> stretches;
    for (std::size_t i = 0; i < places_.size(); ++i) {
      const std::uint32_t end = end_of(i);
      // A mark is drawn in the face of its letter.
      if (is_mark(character_at(run_.text, places_[i].offset).first) && !stretches.empty() &&
          stretches.back().end == places_[i].offset) {
        stretches.back().end = end;
        continue;
      }
      const auto [face, family] = faces_.pick_at(run_, places_[i].offset);
      if (face == nullptr) continue;  // nothing to draw it in: the stray glyphs are another check's
      if (!stretches.empty() && stretches.back().face == face && stretches.back().end == places_[i].offset) {
        stretches.back().end = end;
      } else {
        stretches.push_back({face, family, places_[i].offset, end});
      }
    }
    return stretches;
  }

  // The leftmost of the clusters that begin in [start, end), or the one that `start` lies in.
  std::optional<double> left_edge(std::uint32_t start, std::uint32_t end) const {
    std::optional<double> left;
    for (std::size_t i = 0; i < places_.size(); ++i) {
      const std::uint32_t next = end_of(i);
      if (places_[i].offset < end && next > start) left = std::min(left.value_or(places_[i].x), places_[i].x);
    }
    return left;
  }

  // The nearest left edge to the right of `left` of a cluster outside [start, end), if there is one.
  std::optional<double> right_bound(double left, std::uint32_t start, std::uint32_t end) const {
    std::optional<double> bound;
    for (std::size_t i = 0; i < places_.size(); ++i) {
      const std::uint32_t next = end_of(i);
      const bool inside = places_[i].offset < end && next > start;
      if (!inside && places_[i].x > left + 1e-3) bound = std::min(bound.value_or(places_[i].x), places_[i].x);
    }
    return bound;
  }

  void check(const Stretch& stretch, std::vector<CrampedCluster>& found) const {
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, run_.text.data(), static_cast<int>(run_.text.size()), stretch.start,
                       static_cast<int>(stretch.end - stretch.start));
    if (!language_.empty()) {
      hb_buffer_set_language(buffer, hb_language_from_string(language_.data(), static_cast<int>(language_.size())));
    }
    hb_buffer_guess_segment_properties(buffer);
    if (places_.size() > 1)
      hb_buffer_set_direction(buffer, is_right_to_left(places_) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_shape(stretch.face->font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    const double units = hb_face_get_upem(hb_font_get_face(stretch.face->font));

    // How far the glyphs of each of the shaper's clusters reach from its origin, by its first byte. Punctuation set
    // close reaches no further than its ink, and begins where its ink does. Where it keeps its advance, its ink may
    // reach past it, as a quotation mark kerned over the letter beside it does.
    struct Reach {
      double pen = 0, start = 0, advance = 0, ink = 0;
      bool by_ink = false;
      double end() const { return by_ink ? std::min(advance, ink) : advance; }
    };
    std::map<std::uint32_t, Reach> reaches;
    for (unsigned i = 0; i < count; ++i) {
      Reach& reach = reaches[infos[i].cluster];
      reach.by_ink = is_set_close(character_at(run_.text, infos[i].cluster).first);
      if (reach.by_ink) {
        hb_glyph_extents_t ink{};
        hb_font_get_glyph_extents(stretch.face->font, infos[i].codepoint, &ink);
        const double ink_left = (reach.pen + positions[i].x_offset + ink.x_bearing) * run_.font_size / units;
        reach.start = reach.pen == 0 ? ink_left : std::min(reach.start, ink_left);
        reach.ink = std::max(reach.ink, ink_left + ink.width * run_.font_size / units);
      }
      reach.advance = std::max(reach.advance, (reach.pen + positions[i].x_advance) * run_.font_size / units);
      reach.pen += positions[i].x_advance;
    }
    hb_buffer_destroy(buffer);
    const bool right_to_left = is_right_to_left(places_);
    for (auto cluster = reaches.begin(); cluster != reaches.end(); ++cluster) {
      const auto next = std::next(cluster);
      const std::uint32_t start = cluster->first;
      const std::uint32_t end = next == reaches.end() ? stretch.end : next->first;
      const std::optional<double> left = left_edge(start, end);
      std::optional<double> right = left ? right_bound(*left, start, end) : std::nullopt;
      if (!right) continue;
      // Next to punctuation that is set close, ink meets ink: its blank part may take the overhang.
      if (cluster->second.by_ink && next != reaches.end() && next->second.by_ink && !right_to_left) {
        *right += std::max(0.0, next->second.start);
      }
      if (const double by = (cluster->second.end() - (*right - *left)) * scale_; by > kSlack) {
        std::string places;
        for (const Place& place : places_) places += std::to_string(place.offset) + "@" + std::to_string(place.x) + " ";
        places += "size " + std::to_string(run_.font_size);
        found.push_back({run_.text, run_.text.substr(start, end - start),
                         stretch.family + " (" + stretch.face->name + ")", by, places});
      }
    }
  }

  const Text& run_;
  const HostFaces& faces_;
  double scale_;
  std::string_view language_;
  std::vector<Place> places_;
};

// Upright characters of vertical text stand one below the other.
bool runs_along_a_line(const Text& run) {
  return std::ranges::all_of(run.clusters,
                             [&](const Cluster& cluster) { return cluster.origin.y == run.clusters.front().origin.y; });
}

}  // namespace

void PrintTo(const CrampedCluster& cluster, std::ostream* out) {
  *out << ::testing::PrintToString(cluster.cluster) << " of " << ::testing::PrintToString(cluster.run) << " in "
       << cluster.face << ", " << cluster.by << " px past its room; clusters " << cluster.places;
}

HostFaces::HostFaces(std::span<const PinnedFace> pinned) {
  std::vector<const Face*> loaded;
  for (const PinnedFace& face : pinned) loaded.push_back(&load(face.bytes()));
  // Pinned faces whose files name the same family are that family's weights and slants.
  for (std::size_t i = 0; i < pinned.size(); ++i) {
    std::vector<Member>& family = families_[ascii_lower(pinned[i].family())];
    for (const Face* face : loaded) {
      if (face != loaded[i] && (face->name.empty() || face->name != loaded[i]->name)) continue;
      family.push_back({face, hb_style_get_value(face->font, HB_STYLE_TAG_WEIGHT),
                        hb_style_get_value(face->font, HB_STYLE_TAG_ITALIC) > 0.5F ? Slant::Italic : Slant::Upright});
    }
  }
}

HostFaces::~HostFaces() {
  for (Face& face : faces_) hb_font_destroy(face.font);
}

const HostFaces::Face& HostFaces::load(ByteView file) {
  const Bytes& bytes = files_.emplace_back(file.begin(), file.end());
  hb_face_t* face = open_face(bytes);
  hb_font_t* font = hb_font_create(face);
  hb_face_destroy(face);
  return faces_.emplace_back(Face{font, file_family(hb_font_get_face(font)), bytes});
}

void HostFaces::add_fonts(const Artifact& artifact, const std::function<Result<Resource>(const ResourceRef&)>& fetch) {
  for (const FontRef& font : artifact.fonts) {
    std::string key = font.family + '\n' + font.href;
    for (const CodeRange& range : font.ranges)
      key += ' ' + std::to_string(range.first) + '-' + std::to_string(range.last);
    if (fetched_.contains(key)) continue;
    fetched_[key] = true;
    const Resource resource = ok(fetch({ResourceKind::Font, font.href}));
    families_[ascii_lower(font.family)].push_back({&load(resource.bytes), static_cast<double>(font.weight),
                                                   font.style != "normal" ? Slant::Italic : Slant::Upright,
                                                   font.ranges});
  }
}

std::pair<const HostFaces::Face*, std::string> HostFaces::pick(const Text& run,
                                                               std::span<const char32_t> characters) const {
  for (const std::string& name : family_names(run.family_stack)) {
    const auto family = families_.find(name);
    if (family == families_.end() || family->second.empty()) continue;
    // A family's regular face often has characters that its other faces lack.
    const std::span<const Member> members(family->second);
    for (const auto& composite :
         {nearest_members(members, run.font_weight, run.slant), nearest_members(members, 400, Slant::Upright)}) {
      for (const Member* member : composite) {
        const auto has = [&](char32_t c) {
          hb_codepoint_t glyph = 0;
          return ranges_hold(member->ranges, c) && hb_font_get_nominal_glyph(member->face->font, c, &glyph) != 0;
        };
        if (std::ranges::all_of(characters, has)) return {member->face, name};
      }
    }
  }
  return {nullptr, {}};
}

std::pair<const HostFaces::Face*, std::string> HostFaces::pick_at(const Text& run, std::uint32_t offset) const {
  const auto [c, next] = character_at(run.text, offset);
  const bool joiner = c == 0x200D || c == 0x200C;
  return pick(run, with_marks(run.text, joiner && next < run.text.size() ? next : offset));
}

std::vector<CrampedCluster> cramped_clusters(const Artifact& spread, const HostFaces& faces,
                                             std::string_view language) {
  const DisplayList list = ok(decode_display_list(spread.display_list));
  std::vector<CrampedCluster> found;
  for (const Primitive& primitive : list.primitives) {
    const auto* run = std::get_if<Text>(&primitive);
    if (run == nullptr || run->clusters.empty() || !runs_along_a_line(*run)) continue;
    RecordCheck(*run, faces, list.scale, language).check(found);
  }
  return found;
}

}  // namespace vesk::host
