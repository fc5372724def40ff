/*
 * Shapes text with HarfBuzz and hands out the glyphs in the order of the text. A short text with
 * plain options is looked up by its key in a table of finished results, and only a miss goes on to
 * the shaper; other texts are shaped on each call into one shared vector. Shaping fills a reused
 * buffer, picks the font or a varied instance of it, runs the shaper, and copies the glyphs out.
 */
#include "text/shaper.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include <absl/hash/hash.h>

#include "base/arithmetic.h"
#include "text/harfbuzz.h"
#include "text/lru_cache.h"

namespace vesk::text {
namespace {

// A build of HarfBuzz may come with other shapers, which would set the same font differently.
constexpr std::array<const char*, 2> kShapers = {"ot", nullptr};

// Compares the settings in their order, so the same axes listed differently make a second
// instance. The settings are copied, since the key outlives the caller's span.
struct ShapeInstanceId {
  hb_font_t* font = nullptr;
  std::vector<FontVariation> variations;
  bool operator==(const ShapeInstanceId&) const = default;
};

HbFont make_instance(const ShapeInstanceId& id) {
  std::vector<hb_variation_t> settings;
  for (const auto& [axis, value] : id.variations) settings.push_back({axis, value});
  // Starts from the face rather than from a sub-font of `id.font`: a callback that forwards to the
  // parent font would get glyph metrics without these variations.
  HbFont instance(hb_font_create(hb_font_get_face(id.font)));
  hb_font_set_variations(instance.get(), settings.data(), static_cast<unsigned>(settings.size()));
  return instance;
}

// Text that changes font or script every few characters, as Japanese does, or Arabic with the spaces of a Latin font,
// spends most of its time entering the shaper, and repeats itself a great deal. The results for short texts are
// therefore kept, under everything that the shaper was given.
class ShortTextCache {
 public:
  static constexpr std::size_t kLongestText = 8;

  // Whatever can change the glyphs must be in here or be turned away by `key_for`. The members
  // must also leave no padding, because `slot` hashes the raw bytes.
  struct Key {
    const Face* face = nullptr;
    std::array<char32_t, kLongestText> text{};
    Tag feature = 0;
    std::uint16_t feature_value = 0;
    Script script = Script::Common;
    // The length times two, plus the direction: three characters from right to left give 3 << 1 |
    // 1 = 7. Without the length, a text that ends in U+0000 would equal the shorter one, as unused
    // places hold zero.
    std::uint8_t length_and_direction = 0;
    bool operator==(const Key&) const = default;
  };
  struct Entry {
    Key key;
    std::vector<ShapedGlyph> glyphs;
  };

  static std::optional<Key> key_for(const Face& face, std::span<const char32_t> text, const ShapeOptions& options) {
    if (text.size() > kLongestText || options.features.size() > 1) return std::nullopt;
    // The key has no room for a language or for variations, so such texts are never kept.
    if (!options.language.empty() || !options.variations.empty()) return std::nullopt;
    const FontFeature feature = options.features.empty() ? FontFeature() : options.features[0];
    Key key{
        .face = &face,
        .feature = feature.tag,
        .feature_value = feature.value,
        .script = options.script,
        .length_and_direction = static_cast<std::uint8_t>(text.size() << 1 | std::to_underlying(options.direction))};
    std::ranges::copy(text, key.text.begin());
    return key;
  }

  // The one place for that key, which may hold another.
  Entry& slot(const Key& key) {
    static_assert(std::has_unique_object_representations_v<Key>);
    const std::string_view bytes(reinterpret_cast<const char*>(&key), sizeof key);
    return entries_[absl::Hash<std::string_view>()(bytes) % kCapacity];
  }

 private:
  static constexpr std::size_t kCapacity = 8192;
  // An unused entry has a null face, which no key from `key_for` has, so it cannot be taken for a
  // result.
  std::vector<Entry> entries_{kCapacity};
};

}  // namespace

// HarfBuzz itself keeps the parsed tables and the compiled shape plans with each face.
struct Shaper::State {
  HbBuffer buffer{hb_buffer_create()};
  // An instance that is evicted is destroyed, so the pointer from `instance` is good only until
  // the next one is asked for.
  LruCache<ShapeInstanceId, HbFont> instances;
  std::array<hb_script_t, std::numeric_limits<std::uint8_t>::max() + 1> scripts{};  // invalid until first needed
  std::vector<hb_feature_t> features;
  std::vector<ShapedGlyph> glyphs;
  ShortTextCache short_texts;

  void shape(hb_font_t* font, std::span<const char32_t> text, const ShapeOptions& options,
             std::vector<ShapedGlyph>& result) {
    fill_buffer(text, options);
    // A font can make the shaper give up, by running it out of operations or of room.
    if (!shape_buffer(instance(font, options.variations), options.features)) return result.clear();
    // HarfBuzz gives right-to-left glyphs from left to right, so the last cluster comes first.
    // This turns the clusters round but keeps the glyphs within each: clusters 1, 1, 0 become 0,
    // 1, 1, with the two glyphs of cluster 1 in their old order.
    if (options.direction == Direction::RightToLeft) hb_buffer_reverse_clusters(buffer.get());
    read_buffer(result);
  }

  hb_font_t* instance(hb_font_t* font, std::span<const FontVariation> variations) {
    // Without variations the face's own font serves, and no instance is made or looked up.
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
    // Also resets direction, script and language, so a language from the call before does not
    // linger when this one has none.
    hb_buffer_clear_contents(buffer.get());
    // Clusters are numbered by the index of the character, from 0, which is what
    // `ShapedGlyph::cluster` promises.
    hb_buffer_add_codepoints(buffer.get(), reinterpret_cast<const hb_codepoint_t*>(text.data()), length, 0, length);
    hb_buffer_set_direction(buffer.get(),
                            options.direction == Direction::RightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer.get(), shaper_script(options.script));
    // An empty language stays unset. Letting HarfBuzz guess the segment's properties would fill in
    // the process's locale.
    if (!options.language.empty()) {
      const int size = saturating_cast<int>(options.language.size());
      hb_buffer_set_language(buffer.get(), hb_language_from_string(options.language.data(), size));
    }
  }

  bool shape_buffer(hb_font_t* font, std::span<const FontFeature> settings) {
    features.clear();
    for (const auto& [name, value] : settings) {
      // Each feature covers the whole text; there are no ranges.
      features.push_back({name, value, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END});
    }
    const auto count = static_cast<unsigned>(features.size());
    return hb_shape_full(font, buffer.get(), features.data(), count, kShapers.data()) != 0;
  }

  void read_buffer(std::vector<ShapedGlyph>& result) {
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), nullptr);
    result.resize(positions == nullptr ? 0 : count);
    for (std::size_t i = 0; i < result.size(); ++i) {
      // After shaping, `codepoint` holds a glyph index and no longer a character.
      result[i] = {.id = infos[i].codepoint,
                   .cluster = infos[i].cluster,
                   .advance = positions[i].x_advance,
                   .x_offset = positions[i].x_offset,
                   .y_offset = positions[i].y_offset,
                   .is_safe_to_cut = (hb_glyph_info_get_glyph_flags(&infos[i]) & HB_GLYPH_FLAG_UNSAFE_TO_BREAK) == 0};
    }
  }
};

Shaper::Shaper() : state_(std::make_unique<State>()) {}
// Defined here because the deleter of `state_` needs the complete `State`.
Shaper::~Shaper() = default;

std::span<const ShapedGlyph> Shaper::shape(const Face& face, std::span<const char32_t> text,
                                           const ShapeOptions& options) {
  // HarfBuzz's inert empty font has no glyphs to give, so nothing is shaped or kept for it.
  if (face.font_.get() == hb_font_get_empty()) return {};
  const auto key = ShortTextCache::key_for(face, text, options);
  if (!key) {
    state_->shape(face.font_.get(), text, options, state_->glyphs);
    return state_->glyphs;
  }
  // The span returned below points into this entry, which a later text with the same slot
  // overwrites; hence it is valid only until the next call.
  ShortTextCache::Entry& entry = state_->short_texts.slot(*key);
  if (entry.key != *key) {
    // An empty result from a shaper that gave up is kept like any other, so the same short text
    // does not run it again while the entry lasts.
    state_->shape(face.font_.get(), text, options, entry.glyphs);
    entry.key = *key;
  }
  return entry.glyphs;
}

}  // namespace vesk::text
