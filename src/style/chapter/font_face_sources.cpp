/*
 * Matches the font faces that sheets declare with the font files of the book, and reads font
 * styles and family lists. Each face goes through its sources, keeps those of a readable kind, and
 * looks their URLs up among the fonts by path. What comes out refers to fonts by their index in
 * the span that was passed in, so the indices hold only for that same span.
 */
#include "style/chapter/font_face_sources.h"

#include <algorithm>

#include "base/ascii.h"
#include "base/number.h"
#include "base/scanning.h"
#include "base/white_space.h"
#include "publication/resources/paths.h"
#include "style/chapter/sheet_library.h"

namespace vesk::style {
namespace {

using publication::LoadedBinaryResource;

std::optional<std::size_t> find_font(std::span<const LoadedBinaryResource> fonts, std::string_view sheet_path,
                                     std::string_view url) {
  const std::string_view relative = trim(publication::source_path(url));
  const auto has_scheme = [&](std::string_view scheme) { return starts_with_ignoring_ascii_case(relative, scheme); };
  // Such a source names no file of the book.
  if (relative.empty() || has_scheme("data:") || has_scheme("http:") || has_scheme("https:")) return std::nullopt;

  // Both this path and each href are decoded, so that a font is found however either of them is
  // escaped.
  const std::string path =
      publication::decoded_path(publication::join_zip_path(publication::directory_of(sheet_path), relative));
  // The leading slash makes the match start at a whole path segment: `fonts/a.otf` matches
  // `OEBPS/fonts/a.otf` but not `OEBPS/myfonts/a.otf`. The first font that matches wins.
  const std::string suffix = "/" + path;
  const auto found = std::ranges::find_if(fonts, [&](const LoadedBinaryResource& font) {
    const std::string href = publication::decoded_path(font.href);
    return href == path || href.ends_with(suffix);
  });
  if (found == fonts.end()) return std::nullopt;
  return static_cast<std::size_t>(found - fonts.begin());
}

// The formats whose files a face is made of, and the technologies that faces are set with; a source that names
// another is passed over (CSS Fonts 4 §4.3).
bool is_readable(const css::FontFaceSource& source) {
  static constexpr std::string_view kReadable[] = {"woff", "woff2", "truetype", "opentype", "collection"};
  static constexpr std::string_view kSupported[] = {"features-opentype", "features-aat"};
  const auto supported = [](const std::string& tech) {
    return std::ranges::find(kSupported, tech) != std::end(kSupported);
  };
  // A source without a format passes, and so does one without technologies. With several
  // technologies, one that is not supported is enough to refuse it.
  return (!source.format || std::ranges::find(kReadable, *source.format) != std::end(kReadable)) &&
         std::ranges::all_of(source.techs, supported);
}

// The sources that can be read: those of a readable format that the book holds.
std::vector<std::size_t> readable_sources(std::span<const LoadedBinaryResource> fonts, std::string_view sheet_path,
                                          const css::FontFace& face) {
  // The indices keep the order of the face's sources, which in CSS is the order of preference.
  std::vector<std::size_t> found;
  for (const css::FontFaceSource& source : face.sources) {
    if (!is_readable(source)) continue;
    if (const auto font = find_font(fonts, sheet_path, source.url)) found.push_back(*font);
  }
  return found;
}

// A range of weights gives none.
std::optional<std::uint16_t> parse_weight(std::string_view text) {
  if (equals_ignoring_ascii_case(text, "bold")) return 700;
  if (equals_ignoring_ascii_case(text, "normal")) return 400;
  return parse_integer<std::uint16_t>(text);
}

// The part is cleared even when it was blank, so the next name starts empty; `a,,b` gives two
// names.
void push_font_family_part(std::vector<std::string>& names, std::string& part) {
  if (!is_blank(part)) names.emplace_back(trim(part));
  part.clear();
}

}  // namespace

std::vector<ResolvedFontFaceSource> resolve_font_face_sources(std::span<Sheet* const> sheets,
                                                              std::span<const LoadedBinaryResource> fonts) {
  std::vector<ResolvedFontFaceSource> sources;
  if (fonts.empty()) return sources;
  std::size_t rule_index = 0;
  for (Sheet* sheet : sheets) {
    const auto parsed = sheet->parsed();
    // One sheet that fails to parse empties the whole result, including the faces found in the
    // sheets before it.
    if (!parsed) return {};
    for (const css::FontFace& face : (*parsed)->font_faces()) {
      if (face.sources.empty()) continue;
      if (auto found = readable_sources(fonts, sheet->path(), face); !found.empty()) {
        sources.push_back({face.family, face.style, std::move(found), rule_index,
                           parse_weight(face.weight.value_or("")), face.stretch, face.ranges});
      }
      // The count runs on across sheets and includes faces whose fonts were not found, but not
      // those without sources. If the first face has no sources, the second finds no font and the
      // third does, the third gets index 1.
      ++rule_index;
    }
  }
  return sources;
}

std::string_view normalized_font_style(std::optional<std::string_view> style) {
  const auto words = split_ascii_whitespace(style.value_or(""));
  // Only the first word counts, so `oblique 10deg` gives `oblique`. The result is a literal and
  // does not depend on the lifetime of `style`.
  for (const std::string_view slanted : {"italic", "oblique"}) {
    if (!words.empty() && equals_ignoring_ascii_case(words.front(), slanted)) return slanted;
  }
  return "normal";
}

std::vector<std::string> parse_font_family_list(std::string_view value) {
  std::vector<std::string> names;
  std::string part;
  std::optional<char> quote;
  for (std::size_t at = 0; at < value.size(); ++at) {
    const char c = value[at];
    // Escapes are tested first, so that an escaped quote or comma is taken as part of the name. A
    // backslash at the very end is kept as it is.
    if (c == '\\' && at + 1 < value.size()) {
      part += value[++at];
    } else if (c == quote) {
      quote.reset();
    } else if (!quote && is_quote(c)) {
      // Until the same quote character returns, commas and the other kind of quote belong to the
      // name: `"A, B", serif` gives `A, B` and `serif`.
      quote = c;
    } else if (!quote && c == ',') {
      push_font_family_part(names, part);
    } else {
      part += c;
    }
  }
  // No comma follows the last name, so it is added here, even if its quote was never closed.
  push_font_family_part(names, part);
  return names;
}

}  // namespace vesk::style
