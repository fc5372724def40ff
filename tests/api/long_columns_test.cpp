// A word that no column can break runs down its column far past the page. What the page shows of it is drawn; what
// lies beyond the page is not, unless a shadow carries it back onto the page.
#include <string>
#include <string_view>

#include <fmt/core.h>

#include "api/session.h"
#include "host/client/display_list.h"

namespace vesk::host {
namespace {

constexpr Layout kPhone{.viewport_width = 390, .viewport_height = 844};
constexpr double kEm = 16;

// Letters whose cells start inside the page's content box, at least five ems below the page but within 400 px of it,
// and further down. Those in between may be drawn or not: a glyph may stray a little from its cell.
struct Drawn {
  int on_page = 0;
  int below_page = 0;
  int far_away = 0;
};

Drawn drawn_letters(const Artifact& spread) {
  const DisplayList list = ok(decode_display_list(spread.display_list));
  Drawn drawn;
  for (const Text& text : all_of<Text>(list.primitives)) {
    for (const Cluster& cluster : text.clusters) {
      const double top = cluster.origin.y / list.scale - 0.8 * kEm;  // Near enough: the pen stands on the baseline.
      if (top < kPhone.viewport_height - kPhone.margin_bottom) {
        ++drawn.on_page;
      } else if (top < kPhone.viewport_height + 5 * kEm) {
        continue;
      } else if (top < kPhone.viewport_height + 400) {
        ++drawn.below_page;
      } else {
        ++drawn.far_away;
      }
    }
  }
  return drawn;
}

TEST(LongColumns, ShowWhatLiesOnThePageOrCastsAShadowOntoIt) {
  const struct {
    std::string_view why, shadow;
    bool below_page;  // Whether letters below the page must be drawn for their shadows.
  } cases[] = {
      {"without a shadow", "none", false},
      {"with a shadow that stays beside its letter", "2px 2px 3px red", false},
      {"with a shadow cast 300 px up", "0 -300px 0 red", true},
      {"with a shadow blurred across 100 px", "0 0 100px red", true},
  };
  const double column = kPhone.viewport_height - kPhone.margin_top - kPhone.margin_bottom;
  for (const auto& [why, shadow, below_page] : cases) {
    SCOPED_TRACE(why);
    const std::string css =
        fmt::format("html {{ writing-mode: vertical-rl }} p {{ margin: 0; font-size: 16px; text-shadow: {} }}", shadow);
    const Session session(
        testing::BookBuilder().stylesheet("a.css", css).chapter("a.xhtml", "<p>" + std::string(20'000, 'a') + "</p>"),
        kPhone);
    const Drawn drawn = drawn_letters(session.first());
    EXPECT_GE(drawn.on_page, static_cast<int>(column / kEm) - 1);
    EXPECT_EQ(drawn.below_page > 0, below_page);
    EXPECT_EQ(drawn.far_away, 0);
  }
}

}  // namespace
}  // namespace vesk::host
