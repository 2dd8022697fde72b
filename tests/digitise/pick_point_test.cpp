/*
 * Drives PickPoint with scheduled mouse and keyboard events and checks the returned position, the
 * key code and the state of the screen. The x, y and key arguments are read as well as written:
 * without a mouse x and y give the starting place, and a key of 27 on entry ends the call at once.
 * Crosshair and coordinate strip are temporary, so several tests take a copy of a patterned screen
 * before the pick and expect the same pixels afterwards. CrosshairLines is also tested alone.
 */
#include "digitise/pick_point.h"

#include "digitise/calibration.h"
#include "digitise/crosshair.h"
#include "digitise/digitise_fixture.h"
#include "hw/keyboard.h"

namespace digitise_test {
namespace {

using digitise::PickPoint;
using PickPointTest = DigitiseTest;

// The expected colour of a pixel after FillPattern. Direct neighbours in a row or column differ,
// so a line put back one pixel off would show up in a screen comparison.
int PatternColour(int x, int y) {
  return (x + y) % 16;
}

TEST_F(PickPointTest, LeftClickReturnsThePositionAndTheCrosshairLeavesNoTrace) {
  FillPattern();
  const auto before = Screen();
  Move(200, 150);
  // No pixel has the colour -1, so the expectations below fail if the check never ran during the
  // pick.
  int vertical = -1, horizontal = -1, crossing = -1;
  Check([&] {
    vertical = Pixel(200, 10);
    horizontal = Pixel(10, 150);
    crossing = Pixel(200, 150);
  });
  Click(321, 123);
  int16_t x = 5, y = 6, key = 0;
  PickPoint(x, y, key);
  EXPECT_EQ(x, 321);
  EXPECT_EQ(y, 123);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(vertical, PatternColour(200, 10) ^ 3);
  EXPECT_EQ(horizontal, PatternColour(10, 150) ^ 3);
  // Both lines cover the crossing, and XOR with 3 applied twice gives the old colour back: (200 +
  // 150) % 16 = 14 stays 14.
  EXPECT_EQ(crossing, PatternColour(200, 150));
  EXPECT_EQ(Screen(), before);
}

TEST_F(PickPointTest, EnterConfirmsTheMousePositionWithKey100AndEscapeReturns27) {
  Move(50, 60);
  Key('\r');
  int16_t x = 0, y = 0, key = 0;
  PickPoint(x, y, key);
  EXPECT_EQ(x, 50);
  EXPECT_EQ(y, 60);
  EXPECT_EQ(key, digitise::kPickEnter);

  // Escape also delivers the current position, not just the key code.
  Move(0, 479);
  Key(27);
  PickPoint(x, y, key);
  EXPECT_EQ(key, digitise::kPickEscape);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 479);
}

TEST_F(PickPointTest, EscapeOnEntryReturnsAtOnceWithNothingDrawn) {
  FillPattern();
  const auto before = Screen();
  const int polls = host().polls();
  int16_t x = 7, y = 8, key = 27;
  // The unchanged poll count shows that the call returns before it looks at any input.
  PickPoint(x, y, key);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
  EXPECT_EQ(host().polls(), polls);
  EXPECT_EQ(Screen(), before);
}

TEST_F(PickPointTest, HeldLeftButtonEndsThePickAfterTheFirstPass) {
  pc().mouse().HostMove(30, 40);
  pc().mouse().HostButton(0, true);
  int16_t x = 0, y = 0, key = 5;
  PickPoint(x, y, key);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
  // A button press ends the pick without writing key, so the caller gets back the value it passed
  // in.
  EXPECT_EQ(key, 5);
}

TEST_F(PickPointTest, ArrowKeysMoveTheMousePointerPixelByPixel) {
  Move(100, 100);
  Scan(hw::scan::kRight);
  Scan(hw::scan::kRight);
  Scan(hw::scan::kUp);
  Key('\r');
  int16_t x = 0, y = 0, key = 0;
  PickPoint(x, y, key);
  EXPECT_EQ(x, 102);
  EXPECT_EQ(y, 99);
  // The steps are applied to the mouse driver's own position, so the pointer and the returned
  // point agree: two steps right from 100 give 102, one step up gives 99.
  EXPECT_EQ(pc().mouse().x(), 102);
  EXPECT_EQ(pc().mouse().y(), 99);
}

TEST_F(NoMouseTest, ArrowKeysMoveTheOwnPositionForGoodAndStopAtTheEdge) {
  Scan(hw::scan::kRight);
  Scan(hw::scan::kRight);
  Scan(hw::scan::kRight);
  Scan(hw::scan::kUp);  // row 0 already: no step
  Scan(hw::scan::kDown);
  Key('\r');
  Scan(hw::scan::kLeft);
  Key('\r');
  int16_t x = 10, y = 0, key = 0;
  PickPoint(x, y, key);
  EXPECT_EQ(x, 13);
  EXPECT_EQ(y, 1);
  EXPECT_EQ(key, digitise::kPickEnter);
  // The second call starts from (13, 1) as left in x and y. The key still holds kPickEnter from
  // the first call, which does not end this one on entry as 27 would.
  PickPoint(x, y, key);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 1);
}

TEST_F(NoMouseTest, EnterConfirmsTheStartPositionAndTheScreenStaysUnchanged) {
  FillPattern();
  const auto before = Screen();
  Key('\r');
  // In the last column and row, both lines run along the screen's edge and still have to be
  // restored completely.
  int16_t x = 639, y = 479, key = 0;
  PickPoint(x, y, key);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 479);
  EXPECT_EQ(Screen(), before);
}

struct DisplayCase {
  const char* name;
  bool calibrated;
  const char* text;
};

// DigitiseTest already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class CoordinateDisplay : public DigitiseTest, public testing::WithParamInterface<DisplayCase> {};

TEST_P(CoordinateDisplay, ShowsTheDiagramValuesWhileTheRightButtonIsHeld) {
  if (GetParam().calibrated) digitise::Calibration() = LinearExample();
  FillPattern();
  const auto before = Screen();
  Move(300, 225);
  Button(1, true);
  Button(1, false);
  Key('\r');
  int16_t x = 0, y = 0, key = 0;
  PickPoint(x, y, key);
  EXPECT_TRUE(Logged(1, 1, GetParam().text));
  EXPECT_EQ(Screen(), before);  // the strip is put back every pass
}

INSTANTIATE_TEST_SUITE_P(Calibrations, CoordinateDisplay,
                         testing::Values(DisplayCase{"Linear", true, " 5; 50"},
                                         DisplayCase{"BeforeAnyCalibration", false, " 0; 0"}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(PickPointTest, CrosshairMovesOnlyTheLineWhosePlaceChanged) {
  FillPattern();
  const auto before = Screen();
  digitise::CrosshairLines lines;
  lines.MoveTo(0, 0);
  // Only the row changes here. The vertical line must stay untouched, because drawing it again
  // without removing it first would XOR it away.
  lines.MoveTo(0, 479);
  EXPECT_EQ(Pixel(0, 100), PatternColour(0, 100) ^ 3);
  EXPECT_EQ(Pixel(100, 0), PatternColour(100, 0));
  EXPECT_EQ(Pixel(100, 479), PatternColour(100, 479) ^ 3);
  lines.Remove();
  EXPECT_EQ(Screen(), before);
}

}  // namespace
}  // namespace digitise_test
