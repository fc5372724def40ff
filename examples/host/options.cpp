/*
 * Turns the command line into Options, or into an exit status. CLI11 writes plain values straight
 * into the Options, while faces, page ranges and margins have a syntax of their own and go through
 * parsers that it calls back. These refuse a text by throwing CLI::ValidationError, which
 * parse_options catches along with CLI11's own errors. The options hold references to the Options,
 * which must therefore outlive the parse.
 */
#include "host/options.h"

#include <charconv>
#include <map>
#include <sstream>
#include <string_view>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

namespace vesk::host {
namespace {

// The library tries faces in the order of their language tags, and takes no two with the same one. Hence the
// private-use tags for the other styles of Tinos, and one for Arabic that does not come before English.
std::vector<FaceOption> debian_faces() {
  const std::filesystem::path fonts = "/usr/share/fonts";
  return {
      {.file = fonts / "truetype/croscore/Tinos-Regular.ttf", .language = "en"},
      {.file = fonts / "truetype/croscore/Tinos-Bold.ttf", .language = "en-x-bold"},
      {.file = fonts / "truetype/croscore/Tinos-BoldItalic.ttf", .language = "en-x-bold-italic"},
      {.file = fonts / "truetype/croscore/Tinos-Italic.ttf", .language = "en-x-italic"},
      {.file = fonts / "opentype/noto/NotoSerifCJK-Regular.ttc", .language = "ja"},
      {.file = fonts / "truetype/noto/NotoNaskhArabic-Regular.ttf", .language = "und-Arab"},
      {.file = fonts / "truetype/noto/NotoSansSymbols2-Regular.ttf", .language = "und-Zsym"},
  };
}

// Splits at the first '=', and the label before it at the first ':'. So `serif:ja=mincho.ttf`
// gives Serif, `ja` and `mincho.ttf`, and a text without '=' is all path. A path that contains '='
// needs a role in front: `a=b.ttf` is refused for its role `a`, but `serif=a=b.ttf` names the file
// `a=b.ttf`.
FaceOption parse_face(const std::string& text) {
  const std::map<std::string, FontRole> roles = {
      {"serif", FontRole::Serif}, {"sans-serif", FontRole::SansSerif}, {"monospace", FontRole::Monospace}};
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos) return {.file = text};
  const std::string label = text.substr(0, equals);
  const std::size_t colon = label.find(':');
  // Without a colon the count is npos, which takes the whole label.
  const auto role = roles.find(label.substr(0, colon));
  if (role == roles.end()) throw CLI::ValidationError("--font", "the role must be serif, sans-serif or monospace");
  return {text.substr(equals + 1), role->second, colon == std::string::npos ? "" : label.substr(colon + 1)};
}

PageRange parse_pages(std::string_view text) {
  const auto read = [](std::string_view digits, std::size_t& number) {
    // An empty end is accepted and leaves the default of PageRange: `200-` runs from 200 to the
    // largest number, and `-10` from 1 to 10. Otherwise the digits must fill the whole text, so
    // `7x`, `1-2-3` and a number too large are refused.
    const auto [end, error] = std::from_chars(digits.begin(), digits.end(), number);
    return digits.empty() || (error == std::errc() && end == digits.end());
  };
  const std::size_t dash = text.find('-');
  // Without a dash the same text is read for both ends, so `7` is the range 7 to 7.
  const std::string_view last = dash == std::string_view::npos ? text : text.substr(dash + 1);
  PageRange pages;
  if (!read(text.substr(0, dash), pages.first) || !read(last, pages.last) || pages.first < 1 ||
      pages.last < pages.first) {
    throw CLI::ValidationError("--pages", "expected pages such as 7, 1-10 or 200-");
  }
  return pages;
}

void set_margins(Layout& layout, const std::string& text) {
  std::vector<double> sides;
  std::istringstream list(text);
  // Reading the last number runs into the end of the text, which stops the loop with eof set and
  // fail not. After `60,` the next read fails, and in `60 40` the space ends the loop before the
  // end of the text; both are refused below.
  do {
    list >> sides.emplace_back();
  } while (list.good() && list.get() == ',');
  if (list.fail() || !list.eof() || sides.size() > 4) {
    throw CLI::ValidationError("--margin", "expected one to four numbers, such as 60,40");
  }
  // As in CSS, a side left out takes the value of the opposite one, and the right takes the top's.
  // Thus `60,40` gives 60 above and below and 40 at the sides.
  layout.margin_top = sides[0];
  layout.margin_right = sides.size() > 1 ? sides[1] : layout.margin_top;
  layout.margin_bottom = sides.size() > 2 ? sides[2] : layout.margin_top;
  layout.margin_left = sides.size() > 3 ? sides[3] : layout.margin_right;
}

void add_layout_options(CLI::App& app, Layout& layout) {
  // Holds for options added from here on, so those that parse_options adds earlier stay out of
  // this group.
  app.option_defaults()->group("Layout (lengths in CSS px)");
  app.add_option("--width", layout.viewport_width, "Width of the viewport")->capture_default_str();
  app.add_option("--height", layout.viewport_height, "Height of the viewport")->capture_default_str();
  app.add_option_function<std::string>(
         "--margin", [&](const auto& sides) { set_margins(layout, sides); }, "One to four margins as in CSS: 60,40")
      ->type_name("LIST")
      ->default_str(fmt::to_string(layout.margin_top));
  app.add_flag_callback(
      "--double", [&] { layout.spread_mode = SpreadMode::Double; },
      "Pages side by side, unless the viewport is taller than wide");
  app.add_flag("--first-page-alone", layout.first_page_alone, "With --double, the first page has a spread to itself");
  app.add_option("--gap", layout.spread_gap, "Gap between the pages of a spread")->capture_default_str();
  app.add_option("--font-size", layout.root_font_size, "Root font size")->capture_default_str();
  app.add_option("--line-height", layout.line_height, "Line height for all text, as a multiple of its size");
  app.add_option("--font-family", layout.font_family, "CSS font-family list for all text");
  app.add_option("--scale", layout.render_ratio, "Pixels of the PNG for each CSS px")->capture_default_str();
}

}  // namespace

std::expected<Options, int> parse_options(int argc, const char* const* argv) {
  // Set before the options are added, because capture_default_str copies the present value into
  // the help.
  Options options{.layout = {.render_ratio = 2}};
  CLI::App app("Writes the spreads of an EPUB book as PNG files, each named after its first page.", "vesk-pages");
  app.add_option("book", options.book, "The EPUB file")->required()->type_name("FILE");
  // This text is only for the help. The value itself comes from the initializer in Options, and
  // the two must agree.
  app.add_option("-o,--output", options.output, "The folder to write to")->default_str("pages")->type_name("DIR");
  app.add_option_function<std::string>(
         "-p,--pages", [&](const auto& text) { options.pages = parse_pages(text); },
         "Only these pages: 7, 1-10 or 200-")
      ->type_name("RANGE");
  // Bound to no variable: each value goes through parse_face, and take_all lets the option be
  // repeated.
  app.add_option("--font")
      ->description(
          "A face to pin, in place of Debian's fonts for English, Japanese, Chinese and Arabic.\n"
          "Give it once for each face; no two may share role and language: serif:ja=mincho.ttf")
      ->each([&](const std::string& text) { options.faces.push_back(parse_face(text)); })
      ->take_all()
      ->type_name("[ROLE[:LANG]=]FILE");
  app.add_flag("--digest", options.digest,
               "Print a SHA-256 of the pages' display lists and texts in place of writing PNG files");
  add_layout_options(app, options.layout);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // A request for help also arrives as a ParseError, for which app.exit prints the help and
    // gives 0. CLI11's various error codes all become 2.
    return std::unexpected(app.exit(error) == 0 ? EXIT_SUCCESS : 2);
  }
  // Pinned faces replace the whole default set, so a single --font leaves just that one face.
  if (options.faces.empty()) options.faces = debian_faces();
  return options;
}

}  // namespace vesk::host
