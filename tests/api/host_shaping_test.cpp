// A host that shapes each record alone draws it in the room that the engine measured, wherever a face sets punctuation
// and digits apart from the letters around them.
#include "api/host_shaping.h"

#include <string>
#include <string_view>

#include <gmock/gmock.h>

#include "api/session.h"
#include "support/test_fonts.h"

namespace vesk::host {
namespace {

using testing::font_bytes;
using enum testing::TestFont;

// The CJK face comes before the Latin one, so that it sets Latin text too, with its kerning and its Latin forms.
TEST(HostShaping, DrawsEachRecordInTheRoomItWasMeasuredIn) {
  const PinnedFace pinned[] = {
      PinnedFace(*font_bytes(Tinos)),
      PinnedFace(*font_bytes(NotoSerifCjk), FontRole::Serif, "ja"),
      PinnedFace(*font_bytes(NotoNaskhArabic), FontRole::Serif, "ar"),
  };
  const struct {
    std::string_view why, paragraph;
    bool cramped = false;
  } cases[] = {
      {"an apostrophe kerned over the letter after it", "<p>perform’d o’er ’tis</p>"},
      {"quotation marks kerned", "<p>“As”es ‘Twas’</p>"},
      {"a dash kerned", "<p>—Yes—</p>"},
      {"a fraction slash, whose ink reaches past its advance", "<p>⁹⁄₃₂ and ¹⁄₁₂</p>"},
      {"an ellipsis and a quotation mark after a space", "<p>nations. …” and … ‘</p>"},
      {"an ellipsis in an element of its own", "<p>end<i>…</i>” and <span style=\"color: red\">…”</span></p>"},
      {"right to left", "<p dir=\"rtl\">كلمة …” كلمة</p>"},
      {"in ruby", "<p><ruby>漢<rt>…”</rt></ruby> <ruby>A<rt>x …”</rt></ruby></p>"},
      {"in a vertical line", "<p style=\"writing-mode: vertical-rl\">nations. …” 漢字…」</p>"},
      {"set closer than its glyphs by the book", "<p style=\"letter-spacing: -0.3em\">’tis “As”</p>", true},
  };
  for (const auto& [why, paragraph, cramped] : cases) {
    SCOPED_TRACE(why);
    const Bytes book = testing::BookBuilder()
                           .stylesheet("a.css", "p { margin: 0; font-size: 16px }")
                           .chapter("a.xhtml", std::string(paragraph))
                           .build();
    BookReader reader = ok(BookReader::open(book, pinned, small_page()));
    const HostFaces faces(pinned);
    EXPECT_EQ(cramped_clusters(reader.visible(), faces).empty(), !cramped)
        << ::testing::PrintToString(cramped_clusters(reader.visible(), faces));
  }
}

}  // namespace
}  // namespace vesk::host
