// The panel as drawn: a pointer that moves redraws the magnifier and its position alone, and
// gives what drawing the whole panel gives.
#include <gtest/gtest.h>

#include <string>

#include "front/window_panel.h"

namespace front {
namespace {

// A 640x480 screen whose every pixel has a colour of its own.
hw::Frame Screen() {
  hw::Frame screen{640, 480, {}};
  screen.rgb.resize(640 * 480);
  for (size_t i = 0; i < screen.rgb.size(); ++i)
    screen.rgb[i] = static_cast<uint32_t>(i * 2654435761u);
  return screen;
}

PanelContent Content(int x, int y) {
  PanelContent content;
  content.x = x;
  content.y = y;
  content.values = "X 1.25  Y 3.5";
  content.hint = "Punkt anklicken oder Esc";
  content.points = {"1.0 2.0", "3.0 4.0"};
  content.result = "Fläche 12.5";
  return content;
}

struct RedrawCase {
  const char* name;
  PanelContent before, after;
  bool part;  // only the pointer's rows drawn anew
};

class PanelRedraw : public testing::TestWithParam<RedrawCase> {};

TEST_P(PanelRedraw, GivesTheWholeDrawing) {
  const RedrawCase& c = GetParam();
  const hw::Frame screen = Screen();
  hw::Frame panel, whole;
  DrawPanel(c.before, screen, panel);
  const PanelRows rows = DrawPanel(c.after, screen, panel, &c.before);
  DrawPanel(c.after, screen, whole);
  EXPECT_EQ(rows.top > 0 || rows.bottom < kPanelHeight, c.part);
  ASSERT_EQ(panel.rgb.size(), whole.rgb.size());
  for (size_t i = 0; i < whole.rgb.size(); ++i) {
    ASSERT_EQ(panel.rgb[i], whole.rgb[i]) << "pixel " << i % kPanelWidth << "," << i / kPanelWidth;
  }
}

PanelContent WithHint(PanelContent content, const char* hint) {
  content.hint = hint;
  return content;
}
PanelContent WithResult(PanelContent content, const std::string& result) {
  content.result = result;
  return content;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PanelRedraw,
    testing::Values(RedrawCase{"PointerMoves", Content(100, 100), Content(101, 99), true},
                    RedrawCase{"PointerLeavesTheScreen", Content(3, 3), Content(0, 479), true},
                    RedrawCase{"ThePositionGetsShorter", Content(100, 100), Content(7, 8), true},
                    RedrawCase{"TheHintChanges", Content(100, 100),
                               WithHint(Content(100, 100), "Fertig"), false},
                    // A result of many lines reaches up to the magnifier: everything is drawn anew.
                    RedrawCase{"AResultAsHighAsThePanel", Content(100, 100),
                               WithResult(Content(101, 100), std::string(29 * 25, 'x')), false}),
    [](const testing::TestParamInfo<RedrawCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace front
