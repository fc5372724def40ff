#include "layout/bridge/tree_cases.h"
#include "layout/inline/inline_context.h"
#include "support/test_fonts.h"

namespace vesk::layout {
namespace {

using namespace vesk::testing;

TEST(PaintedRuns, MarkersAndAnnotationsAreMeasured) {
  auto chapter = build_chapter(
      "<ol><li id='a'>a</li></ol><ol><li id='b'>b</li></ol>"
      "<p id='x'><ruby>A<rt>n</rt></ruby>-<ruby>B<rt style='font-size:5px'>nn</rt></ruby></p>",
      "body { font-size: 20px }");
  const SharedBytes fonts[] = {font_bytes(TestFont::Tinos)};
  auto context = TesselInlineContext::make(fonts).value();
  chapter.measure_painted_runs(context);

  // In this font a digit and an "n" are half an em wide, and a full stop and a space a quarter.
  for (const char* id : {"a", "b"}) {
    EXPECT_NEAR(chapter.list_markers.at(node_with_id(chapter, id)).measured_run.value().advance, 20, 0.05) << id;
  }
  const FormattingNodeId flow = node_with_id(chapter, "x");
  EXPECT_EQ(chapter.ruby_measurements.size(), 2U);
  EXPECT_NEAR(chapter.ruby_measurements.at({flow, 0}).run.advance, 5, 0.05);
  EXPECT_NEAR(chapter.ruby_measurements.at({flow, 2}).run.advance, 5, 0.05);
}

}  // namespace
}  // namespace vesk::layout
