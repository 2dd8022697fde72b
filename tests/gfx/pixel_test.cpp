/*
 * Tests the calls that work on single pixels and on bytes of eight pixels, and finally the Alt key
 * and the tick counter. Most tests paint a known byte directly into the planes, call the library
 * and compare the planes again. Cached reads keep a copy of one byte's colours, and GPointWrite
 * takes no coordinates but writes where the last cached read looked. Painting directly bypasses
 * that copy, so tests reset it before they rely on it.
 */
#include "gfx/gfx.h"
#include "gfx_fixture.h"
#include "hw/keyboard.h"

namespace gfx_test {
namespace {

class PixelTest : public MachineTest {
 protected:
  // Pixels 0..7 of scan line 10, byte column 3 (x 16..23).
  void PaintByte(const int (&colours)[8]) {
    for (int i = 0; i < 8; ++i) SetPixel(16 + i, 10, colours[i]);
  }
  void ExpectByte(const int (&colours)[8]) {
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Pixel(16 + i, 10), colours[i]) << "pixel " << i;
  }
};

TEST_F(PixelTest, RecolourChangesOnlyPixelsOfTheFromColour) {
  PaintByte({1, 2, 3, 1, 5, 1, 7, 9});
  SetPixel(15, 10, 1);  // neighbours in other bytes stay
  SetPixel(24, 10, 1);
  // Columns count from one: column 3 starts at x = 8 * (3 - 1) = 16.
  gfx::GRecolourByte(3, 10, 1, 9);
  ExpectByte({9, 2, 3, 9, 5, 9, 7, 9});
  EXPECT_EQ(Pixel(15, 10), 1);
  EXPECT_EQ(Pixel(24, 10), 1);
  ExpectIdleRegisters();
}

TEST_F(PixelTest, RecolourWithEqualColoursChangesNothing) {
  PaintByte({0, 15, 8, 7, 8, 1, 8, 14});
  gfx::GRecolourByte(3, 10, 8, 8);
  ExpectByte({0, 15, 8, 7, 8, 1, 8, 14});
}

TEST_F(PixelTest, RecolourOfColourZeroAndFifteen) {
  // Colour 0 has no plane bit set and colour 15 all four, the two extremes of the comparison by
  // planes.
  PaintByte({0, 15, 0, 15, 0, 15, 0, 15});
  gfx::GRecolourByte(3, 10, 0, 6);
  ExpectByte({6, 15, 6, 15, 6, 15, 6, 15});
  gfx::GRecolourByte(3, 10, 15, 0);
  // The pixels turned to 6 before are no longer 0 or 15 and must survive the second call.
  ExpectByte({6, 0, 6, 0, 6, 0, 6, 0});
}

TEST_F(PixelTest, CachedReadKeepsTheColourBeforeAWriteUntilReset) {
  PaintByte({4, 4, 4, 4, 4, 4, 4, 4});
  gfx::GPointCacheReset();
  EXPECT_EQ(gfx::GPointCached(18, 10), 4);
  gfx::GPointWrite(11);
  EXPECT_EQ(Pixel(18, 10), 11);
  ExpectByte({4, 4, 11, 4, 4, 4, 4, 4});
  // The copy was taken before the write, so the cached read still gives 4 while GPoint sees 11.
  EXPECT_EQ(gfx::GPointCached(18, 10), 4);
  EXPECT_EQ(gfx::GPoint(18, 10), 11);
  gfx::GPointCacheReset();
  EXPECT_EQ(gfx::GPointCached(18, 10), 11);
  ExpectIdleRegisters();
}

TEST_F(PixelTest, CachedReadOfAnotherByteGoesToMemory) {
  PaintByte({1, 2, 3, 4, 5, 6, 7, 8});
  SetPixel(16, 11, 13);
  gfx::GPointCacheReset();
  EXPECT_EQ(gfx::GPointCached(17, 10), 2);
  EXPECT_EQ(gfx::GPointCached(23, 10), 8);   // from the cache
  EXPECT_EQ(gfx::GPointCached(16, 11), 13);  // another scan line
  // Goes to (16, 11), the last pixel read through the cache.
  gfx::GPointWrite(0);
  EXPECT_EQ(Pixel(16, 11), 0);
}

TEST_F(PixelTest, MaskByteSetsTheMaskedPixelsAndDropsTheCache) {
  PaintByte({1, 2, 3, 4, 5, 6, 7, 8});
  // Fills the cache, so that the read after GMaskByte shows whether the old copy was dropped.
  EXPECT_EQ(gfx::GPointCached(16, 10), 1);
  // The low byte 55h is 01010101 in binary, and the highest bit is the leftmost pixel, so pixels
  // 1, 3, 5 and 7 change. The offset counts from zero: + 2 is the byte at x = 16.
  gfx::GMaskByte(80 * 10 + 2, 0x155, 12);  // only the low byte is the mask
  ExpectByte({1, 12, 3, 12, 5, 12, 7, 12});
  EXPECT_EQ(gfx::GPointCached(17, 10), 12);
  ExpectIdleRegisters();
}

TEST_F(PixelTest, ReadsOffTheScreenGiveZeroAndWritesThereAreSkipped) {
  FillPattern();
  const auto before = Memory();
  for (const auto& [x, y] : {std::pair{-1, 0}, {640, 0}, {0, -1}, {0, 480}, {-8, 5}}) {
    EXPECT_EQ(gfx::GPoint(x, y), 0);
    EXPECT_EQ(gfx::GPointCached(x, y), 0);
    // After a read off the screen this must write nothing, not even to a pixel read earlier.
    gfx::GPointWrite(15);
  }
  // 80 * 480 is the first byte after the visible page.
  gfx::GMaskByte(80 * 480, 0xFF, 3);
  gfx::GMaskByte(-1, 0xFF, 3);
  gfx::GRecolourByte(81, 0, 0, 1);
  gfx::GRecolourByte(1, 480, 0, 1);
  EXPECT_EQ(Memory(), before);
}

TEST_F(MachineTest, AltKeyDownSeesTheKeyWithAnEmptyBuffer) {
  EXPECT_EQ(gfx::AltKeyDown(), 0);
  pc_.keyboard().SetAlt(true);
  EXPECT_TRUE(pc_.keyboard().empty());
  EXPECT_EQ(gfx::AltKeyDown(), -1);
  pc_.keyboard().SetAlt(false);
  EXPECT_EQ(gfx::AltKeyDown(), 0);
}

TEST_F(MachineTest, BiosTicksFollowTheClock) {
  const int32_t start = gfx::BiosTicks();
  // The machine's clock starts at noon, so the counter begins at twelve hours' worth of ticks.
  EXPECT_NEAR(start, 12 * 3600 * hw::kTicksPerSecond, 2);
  host_.Advance(10.0);
  // Ten seconds at about 18.2 ticks a second make 182.
  EXPECT_NEAR(gfx::BiosTicks() - start, 182, 1);
}

}  // namespace
}  // namespace gfx_test
