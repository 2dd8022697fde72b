/*
 * Checks palette registers and DAC colours by writing through the library and reading both the
 * hardware state and the library's answer.
 */
#include "gfx/palette.h"

#include "gfx_fixture.h"

namespace gfx_test {
namespace {

TEST_F(MachineTest, PaletteRegisterReadsBackWhatWasSet) {
  gfx::SetPaletteRegister(3, 0x3A);
  EXPECT_EQ(pc_.vga().palette(3), 0x3A);
  EXPECT_EQ(gfx::GetPaletteRegister(3), 0x3A);
  gfx::SetPaletteRegister(0x105, 0x11);  // only the low bytes reach the BIOS
  EXPECT_EQ(gfx::GetPaletteRegister(5), 0x11);
  EXPECT_EQ(pc_.vga().palette(3), 0x3A);
}

TEST_F(MachineTest, DacColourReadsBackInRedGreenBlueOrder) {
  // Three different values, so that swapped channels would show.
  gfx::SetDacColour(200, 63, 1, 32);
  EXPECT_EQ(pc_.vga().dac(200).r, 63);
  EXPECT_EQ(pc_.vga().dac(200).g, 1);
  EXPECT_EQ(pc_.vga().dac(200).b, 32);
  int red = -1, green = -1, blue = -1;
  gfx::GetDacColour(200, red, green, blue);
  EXPECT_EQ(red, 63);
  EXPECT_EQ(green, 1);
  EXPECT_EQ(blue, 32);
}

TEST_F(MachineTest, ModeSetLoadsTheStandardColours) {
  int red = -1, green = -1, blue = -1;
  // The colour number leads to a palette register, and its content to the DAC entry, so both
  // tables must be loaded. DAC levels run from 0 to 63.
  gfx::GetDacColour(gfx::GetPaletteRegister(15), red, green, blue);
  EXPECT_EQ(red, 63);
  EXPECT_EQ(green, 63);
  EXPECT_EQ(blue, 63);
  gfx::GetDacColour(gfx::GetPaletteRegister(1), red, green, blue);
  EXPECT_EQ(red, 0);
  EXPECT_EQ(green, 0);
  EXPECT_EQ(blue, 42);
}

}  // namespace
}  // namespace gfx_test
