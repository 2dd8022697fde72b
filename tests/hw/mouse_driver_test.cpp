/*
 * Drives the mouse driver from both sides: HostMove and HostButton play the physical mouse, and
 * Interrupt plays the program's calls, with the function number in AX and answers in the
 * registers. The driver keeps position, held buttons, a visibility counter and press and release
 * counts between calls. Some calls change what they report, since reading a count clears it, so
 * the order of calls within a test matters.
 */
#include "hw/mouse_driver.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using hw::MouseDriver;
using hw::Regs;

// Runs one driver call on fresh registers and returns them as the driver left them. Arguments left
// out are 0, and the buffer is needed just for saving and restoring state.
Regs Call(MouseDriver& mouse, uint16_t function, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0,
          std::span<uint8_t> buffer = {}) {
  Regs regs;
  regs.ax = function;
  regs.bx = bx;
  regs.cx = cx;
  regs.dx = dx;
  mouse.Interrupt(regs, buffer);
  return regs;
}

class MouseDriverTest : public ::testing::Test {
 protected:
  // The reset gives each test a hidden pointer at the centre, 320,240, with no counts. The member
  // is declared below but is already constructed when this body runs.
  MouseDriverTest() { Call(mouse, 0); }
  MouseDriver mouse{true};
};

TEST(MouseDriverAbsent, NothingAnswers) {
  MouseDriver mouse(false);
  // The registers are filled with distinct values so that an answer written to one of them would
  // show.
  for (const uint16_t function : std::initializer_list<uint16_t>{0x00, 0x03, 0x05, 0x15}) {
    Regs regs;
    regs.ax = function;
    regs.bx = 7;
    regs.cx = 8;
    regs.dx = 9;
    mouse.Interrupt(regs, {});
    EXPECT_EQ(regs.ax, function);
    EXPECT_EQ(regs.bx, 7);
    EXPECT_EQ(regs.cx, 8);
    EXPECT_EQ(regs.dx, 9);
  }
  mouse.HostMove(10, 10);
  Call(mouse, 1);
  EXPECT_FALSE(mouse.pointer_visible());
}

TEST_F(MouseDriverTest, ResetAnswersHidesCentresAndClearsCounts) {
  mouse.HostMove(5, 6);
  mouse.HostButton(0, true);
  mouse.HostButton(0, false);
  Call(mouse, 1);
  const Regs regs = Call(mouse, 0);
  EXPECT_EQ(regs.ax, 0xFFFF);
  EXPECT_EQ(regs.bx, 2);
  EXPECT_FALSE(mouse.pointer_visible());
  EXPECT_EQ(mouse.x(), 320);
  EXPECT_EQ(mouse.y(), 240);
  EXPECT_EQ(Call(mouse, 5, 0).bx, 0);
  EXPECT_EQ(Call(mouse, 6, 0).bx, 0);
}

TEST_F(MouseDriverTest, VisibilityCounterShowsOnlyAtZeroAndNeverAbove) {
  Call(mouse, 1);
  EXPECT_TRUE(mouse.pointer_visible());
  Call(mouse, 1);  // stays at 0
  Call(mouse, 2);
  EXPECT_FALSE(mouse.pointer_visible());
  Call(mouse, 1);
  EXPECT_TRUE(mouse.pointer_visible());
  // The counter goes from 0 to -2 with two hides, and one show brings it to -1, which is still
  // hidden.
  Call(mouse, 2);
  Call(mouse, 2);
  Call(mouse, 1);
  EXPECT_FALSE(mouse.pointer_visible());  // nested hide still in force
  Call(mouse, 1);
  EXPECT_TRUE(mouse.pointer_visible());
}

TEST_F(MouseDriverTest, PositionsAreClampedToTheModeRange) {
  mouse.HostMove(700, -5);
  Regs state = Call(mouse, 3);
  EXPECT_EQ(state.cx, 639);
  EXPECT_EQ(state.dx, 0);
  // Coordinates are signed: 0xFFFF read as unsigned would be clamped to the far edge instead of 0.
  Call(mouse, 4, 0, 100, 0xFFFF);  // DX = -1
  state = Call(mouse, 3);
  EXPECT_EQ(state.cx, 100);
  EXPECT_EQ(state.dx, 0);
  Call(mouse, 4, 0, 1000, 1000);
  state = Call(mouse, 3);
  EXPECT_EQ(state.cx, 639);
  EXPECT_EQ(state.dx, 479);
  mouse.SetRange(640, 350);
  EXPECT_EQ(Call(mouse, 3).dx, 349);
}

TEST_F(MouseDriverTest, PressAndReleaseDataCountSinceTheLastCall) {
  mouse.HostMove(10, 20);
  mouse.HostButton(0, true);
  mouse.HostButton(0, true);  // no new press without a release
  mouse.HostButton(0, false);
  mouse.HostMove(30, 40);
  mouse.HostButton(0, true);
  mouse.HostButton(1, true);

  // Two presses count, as the repeated one without a release does not. CX and DX give the place of
  // the last press, and the release below keeps its own place, 10,20. Reading the left button's
  // count leaves the right button's at 1.
  Regs press = Call(mouse, 5, 0);
  EXPECT_EQ(press.ax, 3);  // left and right held now
  EXPECT_EQ(press.bx, 2);
  EXPECT_EQ(press.cx, 30);
  EXPECT_EQ(press.dx, 40);
  EXPECT_EQ(Call(mouse, 5, 0).bx, 0);
  EXPECT_EQ(Call(mouse, 5, 1).bx, 1);

  const Regs release = Call(mouse, 6, 0);
  EXPECT_EQ(release.bx, 1);
  EXPECT_EQ(release.cx, 10);
  EXPECT_EQ(release.dx, 20);
  EXPECT_EQ(Call(mouse, 3).bx, 3);
  EXPECT_EQ(Call(mouse, 5, 7).bx, 0);  // no such button
}

TEST_F(MouseDriverTest, RestoredStateHandsAPressBackToTheDriver) {
  EXPECT_EQ(Call(mouse, 0x15).bx, MouseDriver::kStateSize);
  std::vector<uint8_t> buffer(MouseDriver::kStateSize, ' ');
  Call(mouse, 1);
  mouse.HostMove(50, 60);
  mouse.HostButton(1, true);
  // The state is saved while the press is still unread. The next call clears the live count but
  // not the copy, so the restore brings back both the press and its position.
  Call(mouse, 0x16, 0, 0, 0, buffer);
  EXPECT_EQ(Call(mouse, 5, 1).bx, 1);  // read, so gone
  Call(mouse, 2);
  Call(mouse, 0x17, 0, 0, 0, buffer);
  const Regs again = Call(mouse, 5, 1);
  EXPECT_EQ(again.bx, 1);
  EXPECT_EQ(again.cx, 50);
  EXPECT_EQ(again.dx, 60);
  EXPECT_TRUE(mouse.pointer_visible());  // the visibility of the saved state
  EXPECT_EQ(Call(mouse, 3).bx, 2);       // the button is still held
}

TEST_F(MouseDriverTest, ShortOrNeverSavedBuffersChangeNothing) {
  mouse.HostButton(0, true);
  std::vector<uint8_t> shorter(MouseDriver::kStateSize - 1, ' ');
  Call(mouse, 0x16, 0, 0, 0, shorter);
  EXPECT_EQ(shorter, std::vector<uint8_t>(MouseDriver::kStateSize - 1, ' '));
  // A buffer of the right size that no save has filled must be recognised as such, or its blanks
  // would be loaded as state.
  std::vector<uint8_t> blanks(MouseDriver::kStateSize, ' ');
  Call(mouse, 0x17, 0, 0, 0, blanks);
  Call(mouse, 0x17, 0, 0, 0, shorter);
  EXPECT_EQ(Call(mouse, 5, 0).bx, 1);
  EXPECT_EQ(mouse.x(), 320);
}

}  // namespace
