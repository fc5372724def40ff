/*
 * Writes a layout configuration as JSON and hashes it into a key. The member order, the number
 * format and the escapes all feed the hash, so a change to one of them changes the keys. Pinned
 * fonts join the hash only when there are faces.
 */
#include "runtime/revision/layout_key.h"

#include <bit>
#include <cmath>

#include <fmt/core.h>

#include "base/byte_writer.h"
#include "base/debug_form.h"
#include "publication/resources/content_hash.h"

namespace vesk::runtime {
namespace {

std::string json_value(bool value) { return value ? "true" : "false"; }

std::string json_value(double value) {
  if (!std::isfinite(value)) return "null";
  if (const double size = std::abs(value); size == 0 || (size >= 1e-5 && size < 1e16)) return debug_form(value);
  std::string scientific = fmt::format("{}", value);
  // fmt pads exponents to two digits: 1e-07 becomes 1e-7 here, while 1e+16 has no leading zero and
  // stays.
  if (const std::size_t digits = scientific.find('e') + 2; scientific[digits] == '0') scientific.erase(digits, 1);
  return scientific;
}

std::string json_value(const std::string& text) {
  constexpr std::string_view kEscaped = "\"\\\b\t\n\f\r";
  constexpr std::string_view kEscapes = "\"\\btnfr";
  std::string json = "\"";
  for (const char c : text) {
    if (const std::size_t escape = kEscaped.find(c); escape != std::string_view::npos) {
      // The two strings run in parallel: a newline is at index 4 of the first, and index 4 of the
      // second is the letter n.
      json += {'\\', kEscapes[escape]};
    } else if (const unsigned byte = static_cast<unsigned char>(c); byte < 0x20) {
      json += fmt::format("\\u{:04x}", byte);
    } else {
      json += c;
    }
  }
  return json + '"';
}

class JsonObject {
 public:
  void add(std::string_view name, const auto& value) {
    members_ += fmt::format("{}\"{}\":{}", members_.empty() ? "" : ",", name, json_value(value));
  }

  template <typename T>
  void add(std::string_view name, const std::optional<T>& value) {
    if (value) add(name, *value);
  }

  std::string text() const { return '{' + members_ + '}'; }

 private:
  std::string members_;
};

}  // namespace

std::string layout_json(const LayoutConfig& layout) {
  JsonObject json;
  json.add("viewportWidth", layout.viewport_width);
  json.add("viewportHeight", layout.viewport_height);
  json.add("pageWidth", layout.page_width);
  json.add("pageHeight", layout.page_height);
  json.add("marginTop", layout.margin_top);
  json.add("marginRight", layout.margin_right);
  json.add("marginBottom", layout.margin_bottom);
  json.add("marginLeft", layout.margin_left);
  // Without the std::string, the literal would convert to bool before it converted to a string,
  // and the member would read true.
  json.add("spreadMode", std::string(layout.spread_mode == SpreadMode::Double ? "double" : "single"));
  json.add("firstPageAlone", layout.first_page_alone);
  json.add("spreadGap", layout.spread_gap);
  json.add("rootFontSize", layout.root_font_size);
  json.add("lineHeightOverride", layout.line_height_override);
  json.add("lineHeightForce", layout.line_height_force);
  json.add("fontFamilyOverride", layout.font_family_override);
  json.add("fontFamilyForce", layout.font_family_force);
  return json.text();
}

std::string layout_key(const LayoutConfig& layout, const RuntimePinnedFontPolicy& policy) {
  const std::string json = layout_json(layout);
  if (policy.faces().empty()) return publication::hash_bytes(as_bytes(json));
  ByteWriter identity;
  identity.raw("VESK-RUNTIME-LAYOUT-IDENTITY");
  identity.u8(0);
  // The length in front of the JSON fixes where it ends, so its bytes cannot run together with
  // those of the font encoding.
  identity.u64(std::byteswap(std::uint64_t{json.size()}));
  identity.raw(json);
  identity.raw(policy.canonical_encoding());
  return publication::hash_bytes(identity.bytes());
}

}  // namespace vesk::runtime
