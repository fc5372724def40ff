#include "text/shaper.h"

#include <array>
#include <limits>
#include <vector>

#include "base/arithmetic.h"
#include "text/harfbuzz.h"
#include "text/lru_cache.h"

namespace vesk::text {
namespace {

// A build of HarfBuzz may come with other shapers, which would set the same font differently.
constexpr std::array<const char*, 2> kShapers = {"ot", nullptr};

struct ShapeInstanceId {
  hb_font_t* font = nullptr;
  std::vector<FontVariation> variations;
  bool operator==(const ShapeInstanceId&) const = default;
};

HbFont make_instance(const ShapeInstanceId& id) {
  std::vector<hb_variation_t> settings;
  for (const auto& [axis, value] : id.variations) settings.push_back({axis, value});
  HbFont instance(hb_font_create(hb_font_get_face(id.font)));
  hb_font_set_variations(instance.get(), settings.data(), static_cast<unsigned>(settings.size()));
  return instance;
}

}  // namespace

// HarfBuzz itself keeps the parsed tables and the compiled shape plans with each face.
struct Shaper::State {
  HbBuffer buffer{hb_buffer_create()};
  LruCache<ShapeInstanceId, HbFont> instances;
  std::array<hb_script_t, std::numeric_limits<std::uint8_t>::max() + 1> scripts{};  // invalid until first needed
  std::vector<hb_feature_t> features;
  std::vector<ShapedGlyph> glyphs;

  hb_font_t* instance(hb_font_t* font, std::span<const FontVariation> variations) {
    if (variations.empty()) return font;
    const ShapeInstanceId id{font, {variations.begin(), variations.end()}};
    return instances.entry(id, [&] { return make_instance(id); }).get();
  }

  hb_script_t shaper_script(Script script) {
    hb_script_t& known = scripts[std::to_underlying(script)];
    if (known == HB_SCRIPT_INVALID) known = hb_script_from_iso15924_tag(script_tag(script));
    return known;
  }

  void fill_buffer(std::span<const char32_t> text, const ShapeOptions& options) {
    const int length = saturating_cast<int>(text.size());
    hb_buffer_clear_contents(buffer.get());
    hb_buffer_add_codepoints(buffer.get(), reinterpret_cast<const hb_codepoint_t*>(text.data()), length, 0, length);
    hb_buffer_set_direction(buffer.get(),
                            options.direction == Direction::RightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer.get(), shaper_script(options.script));
    if (!options.language.empty()) {
      const int size = saturating_cast<int>(options.language.size());
      hb_buffer_set_language(buffer.get(), hb_language_from_string(options.language.data(), size));
    }
  }

  bool shape_buffer(hb_font_t* font, std::span<const FontFeature> settings) {
    features.clear();
    for (const auto& [name, value] : settings) {
      features.push_back({name, value, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END});
    }
    const auto count = static_cast<unsigned>(features.size());
    return hb_shape_full(font, buffer.get(), features.data(), count, kShapers.data()) != 0;
  }

  void read_buffer() {
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), nullptr);
    glyphs.resize(positions == nullptr ? 0 : count);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      glyphs[i] = {.id = infos[i].codepoint,
                   .cluster = infos[i].cluster,
                   .advance = positions[i].x_advance,
                   .x_offset = positions[i].x_offset,
                   .y_offset = positions[i].y_offset,
                   .is_safe_to_cut = (hb_glyph_info_get_glyph_flags(&infos[i]) & HB_GLYPH_FLAG_UNSAFE_TO_BREAK) == 0};
    }
  }
};

Shaper::Shaper() : state_(std::make_unique<State>()) {}
Shaper::~Shaper() = default;

std::span<const ShapedGlyph> Shaper::shape(const Face& face, std::span<const char32_t> text,
                                           const ShapeOptions& options) {
  if (face.font_.get() == hb_font_get_empty()) return {};
  state_->fill_buffer(text, options);
  // A font can make the shaper give up, by running it out of operations or of room.
  if (!state_->shape_buffer(state_->instance(face.font_.get(), options.variations), options.features)) return {};
  if (options.direction == Direction::RightToLeft) hb_buffer_reverse_clusters(state_->buffer.get());
  state_->read_buffer();
  return state_->glyphs;
}

}  // namespace vesk::text
