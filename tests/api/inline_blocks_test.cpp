// Where an inline-block stands across its line, as a host draws it.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/core.h>

#include "api/session.h"
#include "host/client/display_list.h"

namespace vesk::host {
namespace {

constexpr Color kRed{1, 0, 0, 1};

// The baseline of the first text record that begins with `word`, in CSS px.
std::optional<double> baseline_of(const DisplayList& list, std::string_view word) {
  for (const Primitive& primitive : list.primitives) {
    const auto* text = std::get_if<Text>(&primitive);
    if (text != nullptr && text->text.starts_with(word) && !text->clusters.empty()) return text->clusters[0].origin.y;
  }
  return std::nullopt;
}

// The bottom of the red box, in CSS px.
std::optional<double> red_bottom(const DisplayList& list) {
  for (const Primitive& primitive : list.primitives) {
    const auto* fill = std::get_if<FillRect>(&primitive);
    if (fill != nullptr && fill->color == kRed) return (fill->rect.y + fill->rect.height) / list.scale;
  }
  return std::nullopt;
}

// In a line of text, one with a line of its own shares the text's baseline; one without, or one that clips what it
// holds, stands on its bottom margin edge.
TEST(InlineBlocks, StandOnTheirLastBaselineOrOnTheirBottomMarginEdge) {
  const struct {
    std::string_view why, style, content;
    std::optional<double>
        above;  // how far its bottom border edge lies above the baseline, or none for a line of its own
  } cases[] = {
      {"empty, with a size", "width:20px;height:20px", "", 0},
      {"empty, with margins", "width:20px;height:20px;margin:5px 3px 8px", "", 8},
      {"holding an empty element", "width:20px;height:20px", "<i></i>", 0},
      {"clipping its text", "overflow:hidden;height:40px", "ib", 0},
      {"clipping its text, with a margin", "overflow:hidden;height:40px;margin-bottom:6px", "ib", 6},
      {"holding two lines", "", "ib<br/>two", std::nullopt},
      {"holding two lines, with padding and margins", "padding:4px;margin:3px 0 9px", "ib<br/>two", std::nullopt},
  };
  for (const auto& [why, style, content, above] : cases) {
    SCOPED_TRACE(why);
    const std::string body =
        fmt::format("<p>Ax<span style='display:inline-block;background:red;{}'>{}</span>xg</p>", style, content);
    const Session session(testing::BookBuilder().stylesheet("a.css", "p { font-size: 20px }").chapter("a.xhtml", body));
    const DisplayList list = ok(decode_display_list(session.first().display_list));
    const std::optional<double> baseline = baseline_of(list, "Ax");
    const std::optional<double> bottom = red_bottom(list);
    ASSERT_TRUE(baseline && bottom);
    if (above) {
      EXPECT_NEAR(*bottom + *above, *baseline, 0.5);
    } else {
      const std::optional<double> last = baseline_of(list, "two");
      ASSERT_TRUE(last);
      EXPECT_NEAR(*last, *baseline, 0.5);
      EXPECT_GT(*bottom, *baseline);
    }
  }
}

}  // namespace
}  // namespace vesk::host
