/*
 * Checks the picture that Render makes from video memory in planar, CGA and text modes. Each test
 * sets a mode through the BIOS call, writes a few pixels or bytes, renders into a Frame and
 * compares single pixels as 0xRRGGBB. The mode must be set first, because it decides how the
 * memory is read and how large the frame is.
 */
#include <gtest/gtest.h>

#include "hw/font.h"
#include "hw/pc.h"
#include "support/test_host.h"

namespace {

// The mode number fills AL and leaves AH at 0, which selects the BIOS function that sets the mode.
void SetMode(hw::Pc& pc, uint8_t mode) {
  hw::Regs regs;
  regs.ax = mode;
  pc.Int10(regs);
}

// Rows follow each other without padding. There is no bounds check, so the frame must be rendered
// and large enough.
uint32_t Pixel(const hw::Frame& frame, int x, int y) {
  return frame.rgb[static_cast<size_t>(y) * frame.width + x];
}

// Puts colour `colour` at pixel (x, y) of the planar page.
void PlanarPixel(hw::Pc& pc, int x, int y, int colour) {
  // A row is 80 bytes of eight pixels, the leftmost in bit 7. Pixel (10, 5) lies in byte 80 * 5 +
  // 1 = 401, bit 5.
  const auto offset = static_cast<uint16_t>(80 * y + x / 8);
  const int bit = 7 - x % 8;
  for (int p = 0; p < 4; ++p) {
    uint8_t byte = pc.vga().PlaneByte(p, offset);
    // Bits of the old colour are cleared as well as new ones set, and the other seven pixels of
    // the byte stay as they were.
    byte = static_cast<uint8_t>((colour >> p) & 1 ? byte | 1 << bit : byte & ~(1 << bit));
    pc.vga().SetPlaneByte(p, offset, byte);
  }
}

TEST(Render, SixteenColourModeShowsTheStandardColours) {
  test::TestMachine m;
  SetMode(m.pc, 0x12);
  PlanarPixel(m.pc, 10, 5, 4);
  PlanarPixel(m.pc, 11, 5, 6);
  PlanarPixel(m.pc, 639, 479, 15);
  PlanarPixel(m.pc, 0, 0, 9);
  hw::Frame frame;
  m.pc.Render(frame);
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 480);
  EXPECT_EQ(Pixel(frame, 10, 5), 0xAA0000u);  // red
  EXPECT_EQ(Pixel(frame, 11, 5), 0xAA5500u);  // brown
  EXPECT_EQ(Pixel(frame, 12, 5), 0x000000u);
  EXPECT_EQ(Pixel(frame, 639, 479), 0xFFFFFFu);
  EXPECT_EQ(Pixel(frame, 0, 0), 0x5555FFu);  // light blue
}

TEST(Render, PaletteAndDacChangesShowAtOnce) {
  test::TestMachine m;
  SetMode(m.pc, 0x12);
  PlanarPixel(m.pc, 3, 3, 2);
  // Colour 2 now leads to DAC entry 0x30. Its six-bit parts widen as 4v + v/16: 63 gives 0xFF and
  // 16 gives 64 + 1 = 0x41.
  m.pc.vga().SetPalette(2, 0x30);
  m.pc.vga().SetDac(0x30, {63, 0, 16});
  hw::Frame frame;
  m.pc.Render(frame);
  EXPECT_EQ(Pixel(frame, 3, 3), 0xFF0041u);
}

TEST(Render, EgaModesAre350Lines) {
  test::TestMachine m;
  SetMode(m.pc, 0x10);
  PlanarPixel(m.pc, 100, 349, 14);
  hw::Frame frame;
  m.pc.Render(frame);
  EXPECT_EQ(frame.height, 350);
  EXPECT_EQ(Pixel(frame, 100, 349), 0xFFFF55u);  // yellow

  // This mode takes video from plane 0 and intensity from plane 2, so colour 5 is bright and
  // colour 2, plane 1 alone, stays black.
  SetMode(m.pc, 0x0F);
  PlanarPixel(m.pc, 0, 0, 1);  // video
  PlanarPixel(m.pc, 1, 0, 5);  // video and intensity
  PlanarPixel(m.pc, 2, 0, 2);  // a plane the monochrome mode does not show
  m.pc.Render(frame);
  EXPECT_EQ(Pixel(frame, 0, 0), 0xAAAAAAu);
  EXPECT_EQ(Pixel(frame, 1, 0), 0xFFFFFFu);
  EXPECT_EQ(Pixel(frame, 2, 0), 0x000000u);
}

TEST(Render, TwoColourModeShowsPlaneZeroOnly) {
  test::TestMachine m;
  SetMode(m.pc, 0x11);
  PlanarPixel(m.pc, 7, 7, 1);
  // Colour 14 sets planes 1 to 3 but not plane 0, so the pixel stays black.
  PlanarPixel(m.pc, 8, 7, 14);
  hw::Frame frame;
  m.pc.Render(frame);
  EXPECT_EQ(Pixel(frame, 7, 7), 0xFFFFFFu);
  EXPECT_EQ(Pixel(frame, 8, 7), 0x000000u);
}

TEST(Render, CgaModesReadInterleavedLines) {
  test::TestMachine m;
  SetMode(m.pc, 0x06);
  m.pc.Poke(hw::kCgaSegment, 0x2000 + 80 + 1, 0x80);  // line 3, pixel 8
  hw::Frame frame;
  m.pc.Render(frame);
  EXPECT_EQ(frame.width, 640);
  EXPECT_EQ(frame.height, 200);
  EXPECT_EQ(Pixel(frame, 8, 3), 0xFFFFFFu);
  EXPECT_EQ(Pixel(frame, 9, 3), 0x000000u);
  EXPECT_EQ(Pixel(frame, 8, 2), 0x000000u);

  SetMode(m.pc, 0x04);
  // Two bits make a pixel, the leftmost in the high bits: 0xE4 is 11 10 01 00.
  m.pc.Poke(hw::kCgaSegment, 0x2000, 0xE4);  // line 1: colours 3, 2, 1, 0
  m.pc.Render(frame);
  EXPECT_EQ(frame.width, 320);
  EXPECT_EQ(Pixel(frame, 0, 1), 0xFFFFFFu);
  EXPECT_EQ(Pixel(frame, 1, 1), 0xFF55FFu);
  EXPECT_EQ(Pixel(frame, 2, 1), 0x55FFFFu);
  EXPECT_EQ(Pixel(frame, 3, 1), 0x000000u);
}

TEST(Render, TextModeUsesTheFontAndAttributes) {
  test::TestMachine m;
  SetMode(m.pc, 0x03);
  m.pc.Poke(hw::kCgaSegment, 2 * (80 + 1), 'A');       // row 1, column 1
  // The low four bits, 0xE, are the text colour and bits 4 to 6, here 1, the background. Bit 7
  // means blinking, so the blue must not come out bright.
  m.pc.Poke(hw::kCgaSegment, 2 * (80 + 1) + 1, 0x9E);  // yellow on blue, blinking
  hw::Frame frame;
  m.pc.Render(frame);
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 400);
  const auto glyph = hw::Glyph(16, 'A');
  for (int line = 0; line < 16; ++line) {
    for (int x = 0; x < 8; ++x) {
      const bool set = glyph[line] & (0x80 >> x);
      EXPECT_EQ(Pixel(frame, 8 + x, 16 + line), set ? 0xFFFF55u : 0x0000AAu);
    }
  }
  EXPECT_EQ(Pixel(frame, 0, 0), 0x000000u);
}

}  // namespace
