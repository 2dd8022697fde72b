/*
 * Exercises the mouse calls against the simulated driver, with the driver present, absent, and
 * hidden behind a null interrupt vector. The tests move the pointer and press buttons from the
 * host's side through pc_.mouse(), then compare what the library reports. MouseTest resets the
 * driver before each test body, and the pointer starts hidden. State is saved into a string that
 * the caller must size beforehand; a wrong size is refused with -1.
 */
#include "gfx/mouse.h"

#include <string>

#include "gfx_fixture.h"
#include "hw/mouse_driver.h"

namespace gfx_test {
namespace {

hw::PcConfig WithoutDriver() {
  hw::PcConfig config = DefaultConfig();
  config.mouse_driver = false;
  return config;
}

class NoMouseTest : public MachineTest {
 protected:
  // The base class builds the machine in its constructor, so the configuration has to be passed
  // here; SetUp would be too late.
  NoMouseTest() : MachineTest(WithoutDriver()) {}
};

class MouseTest : public MachineTest {
 protected:
  void SetUp() override {
    // The video mode is set first, then the driver is reset. The status -1 means that a driver
    // answered; without one the tests below would have nothing to check.
    MachineTest::SetUp();
    int status = 0;
    gfx::MouseReset(status);
    ASSERT_EQ(status, -1);
  }
};

TEST_F(NoMouseTest, EveryServiceReportsZerosAndSaveRestoreFail) {
  // Outputs start with values other than zero, so that a zero afterwards proves the call wrote it.
  int status = 7;
  gfx::MouseReset(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(gfx::MousePresent(), 0);
  int x = -5, y = -5, buttons = -5;
  gfx::MouseGetState(x, y, buttons);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(buttons, 0);
  int count = -5;
  status = x = y = -5;
  EXPECT_EQ(gfx::MouseGetPress(1, status, count, x, y), 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(gfx::MouseStateSize(), 0);
  std::string buffer;
  EXPECT_EQ(gfx::MouseSaveState(buffer), -1);
  std::string big(256, 'x');
  EXPECT_EQ(gfx::MouseSaveState(big), -1);
  // A refused save must leave the caller's bytes as they were.
  EXPECT_EQ(big, std::string(256, 'x'));
  EXPECT_EQ(gfx::MouseRestoreState(big), -1);
  // These calls have no result to compare; they just have to return when there is no driver.
  gfx::MouseShow();
  gfx::MouseHide();
  gfx::MouseSetPosition(10, 10);
}

TEST_F(MachineTest, NullVectorMeansNoDriverAndNoCall) {
  pc_.mouse().HostMove(10, 20);
  // The simulated driver stays in place; only the word at its vector is cleared, and the library
  // has to notice that before it calls.
  pc_.PokeW(0, hw::kMouseVectorOffset, 0);
  int status = 7;
  gfx::MouseReset(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(gfx::MousePresent(), 0);
  // A driver reset would have centred the pointer.
  EXPECT_EQ(pc_.mouse().x(), 10);
  EXPECT_EQ(pc_.mouse().y(), 20);
}

TEST_F(MouseTest, ResetFindsTheDriver) {
  EXPECT_NE(gfx::MousePresent(), 0);
}

TEST_F(MouseTest, StateReportsPositionAndButtons) {
  pc_.mouse().HostMove(100, 200);
  pc_.mouse().HostButton(0, true);
  pc_.mouse().HostButton(2, true);
  int x = 0, y = 0, buttons = 0;
  gfx::MouseGetState(x, y, buttons);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 200);
  // Host buttons 0 and 2 are bits 1 and 4, together 5.
  EXPECT_EQ(buttons, 5);
  gfx::MouseSetPosition(639, 479);
  gfx::MouseGetState(x, y, buttons);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 479);
}

TEST_F(MouseTest, PressCountsAndPositionPerButton) {
  // Host button 1 is the right one. It goes down at (30, 40) and again at (50, 60), so its count
  // is 2 and the position is that of the later press.
  pc_.mouse().HostMove(30, 40);
  pc_.mouse().HostButton(1, true);
  pc_.mouse().HostButton(1, false);
  pc_.mouse().HostMove(50, 60);
  pc_.mouse().HostButton(1, true);
  int status = -1, count = -1, x = -1, y = -1;
  // The result is the current button bits, whichever button is asked about.
  EXPECT_EQ(gfx::MouseGetPress(1, status, count, x, y), 2);
  EXPECT_EQ(count, 0);                                       // left: never pressed
  // The library counts buttons from one, so 2 asks for the right button, while the returned 2 is
  // its bit in the button state.
  EXPECT_EQ(gfx::MouseGetPress(2, status, count, x, y), 2);  // right: held now
  EXPECT_EQ(status, 2);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(x, 50);
  EXPECT_EQ(y, 60);
  gfx::MouseGetPress(2, status, count, x, y);
  EXPECT_EQ(count, 0);  // counted since the last call
}

TEST_F(MouseTest, ShowAndHideAreCountedByTheDriver) {
  EXPECT_FALSE(pc_.mouse().pointer_visible());
  gfx::MouseShow();
  EXPECT_TRUE(pc_.mouse().pointer_visible());
  // Two hides need two shows: the first show leaves the pointer hidden, the second brings it back.
  gfx::MouseHide();
  gfx::MouseHide();
  gfx::MouseShow();
  EXPECT_FALSE(pc_.mouse().pointer_visible());
  gfx::MouseShow();
  EXPECT_TRUE(pc_.mouse().pointer_visible());
}

TEST_F(MouseTest, SaveAndRestoreCarryTheDriverState) {
  const int size = gfx::MouseStateSize();
  ASSERT_EQ(size, hw::MouseDriver::kStateSize);
  std::string buffer(static_cast<size_t>(size), '\0');
  gfx::MouseSetPosition(50, 60);
  EXPECT_EQ(gfx::MouseSaveState(buffer), 0);
  // The buffer began as zeros, so a difference proves that the save wrote to it.
  EXPECT_NE(buffer, std::string(static_cast<size_t>(size), '\0'));
  gfx::MouseSetPosition(1, 2);
  EXPECT_EQ(gfx::MouseRestoreState(buffer), 0);
  int x = 0, y = 0, buttons = 0;
  gfx::MouseGetState(x, y, buttons);
  EXPECT_EQ(x, 50);
  EXPECT_EQ(y, 60);
}

TEST_F(MouseTest, ShortBufferIsLeftAloneAndTheDriverUntouched) {
  std::string full(hw::MouseDriver::kStateSize, '\0');
  gfx::MouseSetPosition(50, 60);
  // A valid state is saved first, so the shortened copy below can be refused for its length alone.
  ASSERT_EQ(gfx::MouseSaveState(full), 0);
  std::string empty;
  EXPECT_EQ(gfx::MouseSaveState(empty), -1);
  EXPECT_TRUE(empty.empty());
  std::string short_buffer(hw::MouseDriver::kStateSize - 1, 'q');
  EXPECT_EQ(gfx::MouseSaveState(short_buffer), -1);
  EXPECT_EQ(short_buffer, std::string(hw::MouseDriver::kStateSize - 1, 'q'));
  gfx::MouseSetPosition(1, 2);
  EXPECT_EQ(gfx::MouseRestoreState(full.substr(0, full.size() - 1)), -1);
  int x = 0, y = 0, buttons = 0;
  gfx::MouseGetState(x, y, buttons);
  // The pointer stays at (1, 2); a restore that went through would have put it back at (50, 60).
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 2);
}

}  // namespace
}  // namespace gfx_test
