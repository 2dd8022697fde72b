/*
 * Covers the library's screen, timer, text and keyboard calls on the simulated machine, whose
 * clock the tests advance by hand. Fixtures that need another start time or adapter pass their
 * configuration to the base constructor, because the machine is built there.
 */
#include "gfx/screen.h"

#include "gfx/gfx.h"
#include "gfx_fixture.h"
#include "hw/keyboard.h"

namespace gfx_test {
namespace {

hw::PcConfig StartingAt(double seconds) {
  hw::PcConfig config = DefaultConfig();
  config.start_seconds = seconds;
  return config;
}

class BeforeMidnightTest : public MachineTest {
 protected:
  // One second before midnight, as a day has 86,400 seconds.
  BeforeMidnightTest() : MachineTest(StartingAt(86399.0)) {}
};

TEST_F(BeforeMidnightTest, SecondsSinceCountsAcrossMidnight) {
  const double start = gfx::Timer();
  EXPECT_GT(start, 86398.0);
  host_.Advance(3.0);
  EXPECT_LT(gfx::Timer(), 10.0);  // the clock has wrapped
  // The clock moves in ticks of about 0.055 seconds, so two readings may be off by up to two
  // ticks, 0.11.
  EXPECT_NEAR(gfx::SecondsSince(start), 3.0, 0.12);
}

TEST_F(MachineTest, SecondsSinceOnTheSameDay) {
  const double start = gfx::Timer();
  host_.Advance(1.5);
  EXPECT_NEAR(gfx::SecondsSince(start), 1.5, 0.12);
}

TEST_F(MachineTest, VideoModeIsTheModeSet) {
  EXPECT_EQ(gfx::VideoMode(), 0x12);
  gfx::SetVideoMode(0x03);
  EXPECT_EQ(gfx::VideoMode(), 0x03);
}

hw::PcConfig Cga() {
  hw::PcConfig config = DefaultConfig();
  config.adapter = hw::Adapter::kCga;
  return config;
}

class CgaTest : public MachineTest {
 protected:
  CgaTest() : MachineTest(Cga()) {}
  // Left empty because the base class would set mode 12h, and the fault would come before the test
  // body could catch it.
  void SetUp() override {}
};

TEST_F(CgaTest, AModeTheAdapterLacksIsAnIllegalFunctionCall) {
  try {
    gfx::SetVideoMode(0x12);
    FAIL() << "no fault";
  } catch (const hw::RuntimeFault& fault) {
    EXPECT_EQ(fault.code, hw::kIllegalFunctionCall);
  }
}

TEST_F(MachineTest, CursorRowsAndColumnsCountFromOne) {
  gfx::Locate(5, 10);
  EXPECT_EQ(gfx::CursorRow(), 5);
  EXPECT_EQ(gfx::CursorColumn(), 10);
  // The BIOS counts from zero, with the row in the high byte: row 5, column 10 is 04h and 09h.
  EXPECT_EQ(pc_.PeekW(hw::kBiosDataSegment, hw::kBiosCursorPosition), 0x0409);
}

TEST_F(MachineTest, PrintDrawsInWhiteAndMovesTheCursor) {
  gfx::Locate(2, 3);
  gfx::Print("HI");
  EXPECT_EQ(gfx::CursorRow(), 2);
  EXPECT_EQ(gfx::CursorColumn(), 5);
  int white = 0, other = 0;
  // Character cells are 8 by 16 pixels, so row 2, columns 3 and 4 cover x and y from 16 to 31.
  for (int y = 16; y < 32; ++y) {
    for (int x = 16; x < 32; ++x) {
      white += Pixel(x, y) == 15;
      other += Pixel(x, y) != 15 && Pixel(x, y) != 0;
    }
  }
  EXPECT_GT(white, 10);
  EXPECT_EQ(other, 0);
}

TEST_F(MachineTest, KeysBellAndClockReachTheMachine) {
  EXPECT_EQ(gfx::InKey(), "");
  pc_.keyboard().Push('a', 0x1E);
  pc_.keyboard().Push(0, hw::scan::kUp);
  EXPECT_EQ(gfx::InKey(), "a");
  // A key without a character comes as a zero byte and its scan code. The length is given because
  // the zero would otherwise end the literal.
  EXPECT_EQ(gfx::InKey(), std::string("\0H", 2));
  gfx::Beep();
  EXPECT_EQ(host_.bells(), 1);
}

}  // namespace
}  // namespace gfx_test
