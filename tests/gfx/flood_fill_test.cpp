/*
 * Runs the flood fill on a fresh machine and counts colours straight from the planes, so the
 * result does not depend on the library's own pixel reads. The tests draw borders with lines and
 * frames, then give the fill a start point, a paint colour and a border colour. Both colours stop
 * it; others are painted over. Counts over the whole screen reveal leaks as well as gaps.
 */
#include "gfx/gfx.h"
#include "gfx_fixture.h"

namespace gfx_test {
namespace {

class FloodFillTest : public MachineTest {
 protected:
  int Count(int colour, int x1 = 0, int y1 = 0, int x2 = 639, int y2 = 479) {
    int count = 0;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) count += Pixel(x, y) == colour;
    }
    return count;
  }
};

TEST_F(FloodFillTest, FillsInsideAFrameAndStopsAtItsBorder) {
  gfx::GFrame(100, 50, 200, 150, 0x0003);
  gfx::FloodFill(150, 100, 5, 3);
  // Columns 101 to 199 are 99 pixels, as are the rows. The same count over the whole screen shows
  // that nothing leaked.
  EXPECT_EQ(Count(5, 101, 51, 199, 149), 99 * 99);
  EXPECT_EQ(Count(5), 99 * 99);
  // A frame 101 pixels square has 2 * 101 + 2 * 99 = 400 border pixels.
  EXPECT_EQ(Count(3), 4 * 100);
  ExpectIdleRegisters();
  EXPECT_EQ(pc_.vga().Graphics(hw::kReadMapSelect), 3);
}

TEST_F(FloodFillTest, StaysInsideASlantedOutline) {
  // Lines are 8-connected; a fill through 4-neighbours must not slip through their steps.
  gfx::GLine(300, 100, 500, 180, 0x0002);
  gfx::GLine(500, 180, 320, 300, 0x0002);
  gfx::GLine(320, 300, 300, 100, 0x0002);
  gfx::FloodFill(370, 190, 14, 2);
  EXPECT_EQ(Pixel(10, 10), 0);
  EXPECT_EQ(Pixel(499, 200), 0);
  EXPECT_EQ(Pixel(370, 190), 14);
  // The outline starts at row 100, so the rows above it must still be black.
  EXPECT_EQ(Count(0, 0, 0, 639, 99), 640 * 100);
}

TEST_F(FloodFillTest, StopsAtPixelsOfThePaintColour) {
  gfx::GFrame(10, 10, 60, 40, 0x0003);
  gfx::GLine(30, 11, 30, 39, 0x0005);  // a wall of the paint colour
  SetPixel(20, 20, 7);                 // other colours are painted over
  gfx::FloodFill(15, 15, 5, 3);
  EXPECT_EQ(Pixel(20, 20), 5);
  // The wall at x = 30 leaves 19 columns on its left, 11 to 29; the 29 columns on its right stay
  // black.
  EXPECT_EQ(Count(5, 11, 11, 29, 39), 19 * 29);
  EXPECT_EQ(Count(0, 31, 11, 59, 39), 29 * 29);
}

TEST_F(FloodFillTest, StartOnTheBorderOrThePaintColourPaintsNothing) {
  FillPattern();
  const auto before = Memory();
  // The pattern's colour at (5, 5) is (35 + 15) % 16 = 2: first it is the border colour, then the
  // paint colour.
  gfx::FloodFill(5, 5, 9, (5 * 7 + 5 * 3) % 16);
  gfx::FloodFill(5, 5, (5 * 7 + 5 * 3) % 16, 9);
  gfx::FloodFill(-1, 5, 1, 2);
  gfx::FloodFill(5, 480, 1, 2);
  EXPECT_EQ(Memory(), before);
}

TEST_F(FloodFillTest, FillsTheWholeScreenWithoutTouchingTheSaveArea) {
  // The visible page takes 80 * 480 = 38,400 bytes of each plane; a marker in the rest shows any
  // write past it.
  for (int offset = 80 * 480; offset < hw::Vga::kPlaneBytes; ++offset) {
    pc_.vga().SetPlanes(static_cast<uint16_t>(offset), 0x5A5A5A5Au);
  }
  gfx::FloodFill(320, 240, 1, 15);
  EXPECT_EQ(Count(1), 640 * 480);
  for (int offset = 80 * 480; offset < hw::Vga::kPlaneBytes; ++offset) {
    ASSERT_EQ(pc_.vga().Planes(static_cast<uint16_t>(offset)), 0x5A5A5A5Au) << offset;
  }
}

TEST_F(FloodFillTest, SerpentineNeedsNoDeepRecursion) {
  // Walls every other column, open alternately at the top and the bottom: one long path.
  for (int x = 1; x < 639; x += 2) {
    // The wall at x = 1 is open at row 0, the one at x = 3 at row 479, and so on in turn.
    const bool open_top = (x / 2) % 2 == 0;
    gfx::GLine(x, open_top ? 1 : 0, x, open_top ? 479 : 478, 0x0004);
  }
  gfx::FloodFill(0, 0, 6, 4);
  EXPECT_EQ(Count(0), 0);
  EXPECT_EQ(Count(6) + Count(4), 640 * 480);
  // This pixel lies behind the last wall, at x = 637, so the fill has followed the whole path.
  EXPECT_EQ(Pixel(639, 479), 6);
}

}  // namespace
}  // namespace gfx_test
