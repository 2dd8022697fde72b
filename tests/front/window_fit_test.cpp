// The size the window opens at: the largest whole scale that fits the desktop, for the picture
// alone or with the panel beside it, the panel at a smaller scale of its own where need be.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "fake_display.h"
#include "front/window_host.h"
#include "front/window_panel.h"

namespace front {
namespace {

struct FitCase {
  const char* name;
  WindowSize usable;
  int scale;                  // --scale, 0 for none
  std::optional<bool> panel;  // --panel, nothing for none
  WindowSize window;
  bool panel_on;
};

void PrintTo(const FitCase& row, std::ostream* out) {
  *out << row.name;
}

class WindowFitTest : public testing::TestWithParam<FitCase> {};

TEST_P(WindowFitTest, OpensAtTheScaleThatFits) {
  const FitCase& c = GetParam();
  auto owned = std::make_unique<FakeDisplay>(c.usable);
  FakeDisplay& display = *owned;
  std::string error;
  auto host =
      WindowHost::Open(std::move(owned), WindowSettings{c.scale, false, "", 0, c.panel, ""}, error);
  ASSERT_TRUE(host) << error;
  EXPECT_EQ(display.size, c.window) << display.size.w << "x" << display.size.h;
  EXPECT_EQ(host->panel_on(), c.panel_on);
}

constexpr int kWide = 640 + kPanelWidth;

INSTANTIATE_TEST_SUITE_P(
    Desktops, WindowFitTest,
    testing::Values(
        FitCase{"PanelFitsAtTwo", {1920, 1040}, 0, std::nullopt, {2 * kWide, 960}, true},
        FitCase{"NoRoomForThePanelAtTwo", {1600, 1140}, 0, std::nullopt, {1280, 960}, false},
        // Asked for where it has room at a smaller scale only: the picture keeps its scale.
        FitCase{"PanelAskedForKeepsThePicturesScale",
                {1600, 1140},
                0,
                true,
                {1280 + kPanelWidth, 960},
                true},
        // No room for the panel even at scale 1 beside the picture: both at a scale that fits.
        FitCase{"PanelAskedForTakesASmallerScale", {1400, 1140}, 0, true, {kWide, 480}, true},
        FitCase{"PanelAskedForKeepsAScaleThatFits", {1920, 1040}, 0, true, {2 * kWide, 960}, true},
        FitCase{"PanelOffAskedFor", {1920, 1040}, 0, false, {1280, 960}, false},
        FitCase{"ScaleAskedForIsKept", {1600, 1140}, 2, true, {1280 + kPanelWidth, 960}, true},
        FitCase{
            "ScaleAskedForIsKeptBeyondTheDesktop", {1600, 1140}, 3, true, {3 * kWide, 1440}, true},
        FitCase{"NeverBelowOne", {700, 500}, 0, true, {kWide, 480}, true}),
    [](const testing::TestParamInfo<FitCase>& row) { return row.param.name; });

}  // namespace
}  // namespace front
