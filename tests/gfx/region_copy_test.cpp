/*
 * Saves rectangles of the screen to the unseen part of video memory and brings them back, as
 * overlays need. A region is given by a byte column counted from one, a scan line, a width in
 * bytes and a height in lines; direction 0 saves and others restore. The save address is a
 * segment, and its plane offset is 16 * (segment - A000h). The caller chooses segments so that
 * images do not overlap, and must restore with the same width and height it saved with.
 */
#include <vector>

#include "gfx/gfx.h"
#include "gfx_fixture.h"

namespace gfx_test {
namespace {

// Plane offset A000h, or 40,960, which lies past the 38,400 bytes of the visible page.
constexpr int kBarSegment = 0xAA00;
// Offset B000h, 4,096 bytes after the bar's image.
constexpr int kDropDownSegment = 0xAB00;

class RegionCopyTest : public MachineTest {
 protected:
  // The four plane bytes of a region, line by line.
  std::vector<uint32_t> Region(int column, int y, int width, int height) {
    std::vector<uint32_t> bytes;
    for (int i = 0; i < height; ++i) {
      for (int j = 0; j < width; ++j) {
        // Columns count from one, hence the - 1.
        bytes.push_back(pc_.vga().Planes(static_cast<uint16_t>(80 * (y + i) + column - 1 + j)));
      }
    }
    return bytes;
  }
};

TEST_F(RegionCopyTest, SaveThenRestoreBringsBackAllSixteenColours) {
  FillPattern();
  const auto before = Region(3, 10, 4, 20);
  gfx::GRegionCopy(3, 10, 4, 20, kBarSegment, 0);
  ExpectIdleRegisters();
  gfx::GBox(0, 0, 639, 100, 0x0000);
  gfx::GRegionCopy(3, 10, 4, 20, kBarSegment, -1);
  EXPECT_EQ(Region(3, 10, 4, 20), before);
  // Columns 3 to 6 are x 16 to 47 and the lines are 10 to 29; these three pixels touch the region
  // from above, left and right.
  EXPECT_EQ(Pixel(16, 9), 0);  // outside the region the box stays
  EXPECT_EQ(Pixel(15, 10), 0);
  EXPECT_EQ(Pixel(48, 10), 0);
  ExpectIdleRegisters();
}

TEST_F(RegionCopyTest, SavedImageLinesFollowEachOtherWithoutGaps) {
  FillPattern();
  gfx::GRegionCopy(5, 7, 3, 2, kDropDownSegment, 0);
  const auto saved = 16 * (kDropDownSegment - 0xA000);
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 3; ++j) {
      // The image is packed by the region's width: its second line starts at saved + 3, not a
      // screen line of 80 bytes later.
      EXPECT_EQ(pc_.vga().Planes(static_cast<uint16_t>(saved + 3 * i + j)),
                pc_.vga().Planes(static_cast<uint16_t>(80 * (7 + i) + 4 + j)));
    }
  }
}

TEST_F(RegionCopyTest, FullWidthRegionCopiesWholeScanLines) {
  FillPattern();
  const auto before = Region(1, 0, 80, 16);
  gfx::GRegionCopy(1, 0, 80, 16, kBarSegment, 0);
  // Inverting changes every pixel of the region, so the restore has to write all of it.
  gfx::GBox(0, 0, 639, 15, 0x180F);
  gfx::GRegionCopy(1, 0, 80, 16, kBarSegment, -1);
  EXPECT_EQ(Region(1, 0, 80, 16), before);
}

TEST_F(RegionCopyTest, SecondSaveToTheSameSegmentWins) {
  gfx::GBox(0, 0, 639, 479, 0x0002);
  gfx::GRegionCopy(10, 100, 5, 8, kBarSegment, 0);
  gfx::GBox(0, 0, 639, 479, 0x000D);
  gfx::GRegionCopy(10, 100, 5, 8, kBarSegment, 0);
  gfx::GBox(0, 0, 639, 479, 0x0000);
  gfx::GRegionCopy(10, 100, 5, 8, kBarSegment, -1);
  // Columns 10 to 14 are x 72 to 111; the first and last pixel show colour 13 from the second
  // save, not 2 from the first.
  EXPECT_EQ(Pixel(72, 100), 13);
  EXPECT_EQ(Pixel(111, 107), 13);
}

TEST_F(RegionCopyTest, AnyNonzeroDirectionRestores) {
  for (const int direction : {-1, 1, 7, -32768}) {
    gfx::GBox(0, 0, 639, 479, 0x0004);
    gfx::GRegionCopy(1, 0, 2, 2, kBarSegment, 0);
    gfx::GBox(0, 0, 639, 479, 0x0000);
    gfx::GRegionCopy(1, 0, 2, 2, kBarSegment, direction);
    EXPECT_EQ(Pixel(0, 0), 4) << direction;
    EXPECT_EQ(Pixel(15, 1), 4) << direction;
  }
}

TEST_F(RegionCopyTest, NestedOverlaysComeBackInTurn) {
  FillPattern();
  const auto screen = Region(1, 0, 80, 480);
  // A drop-down box, then a message box over it that saves behind the drop-down's image.
  const int drop_width = 20, drop_height = 100;
  gfx::GRegionCopy(10, 16, drop_width, drop_height, kDropDownSegment, 0);
  gfx::GBox(72, 16, 72 + 8 * drop_width - 1, 115, 0x0007);
  const auto with_drop_down = Region(1, 0, 80, 480);
  // The image takes 20 * 100 = 2,000 bytes; (2,000 + 16) / 16 = 126 paragraphs hold it with some
  // to spare.
  const int after_drop = kDropDownSegment + (drop_width * drop_height + 16) / 16;
  gfx::GRegionCopy(20, 60, 30, 80, after_drop + 0x80, 0);
  gfx::GBox(152, 60, 152 + 8 * 30 - 1, 139, 0x0001);
  // Overlays must be taken down in reverse order: this image contains part of the drop-down, which
  // has to be on the screen again before the drop-down itself is removed.
  gfx::GRegionCopy(20, 60, 30, 80, after_drop + 0x80, -1);
  EXPECT_EQ(Region(1, 0, 80, 480), with_drop_down);
  gfx::GRegionCopy(10, 16, drop_width, drop_height, kDropDownSegment, -1);
  EXPECT_EQ(Region(1, 0, 80, 480), screen);
}

TEST_F(RegionCopyTest, SavedBytesOnlyLandBetweenTheVisiblePageAndThePlaneEnd) {
  FillPattern();
  const auto before = Memory();
  gfx::GRegionCopy(1, 100, 10, 10, 0xA000, 0);  // would overwrite the top of the screen
  gfx::GRegionCopy(1, 0, 80, 16, 0xAFF8, 0);    // 1,280 bytes from offset FF80h
  const auto after = Memory();
  // The second save runs past the end of the plane; if its offset wrapped around, it would show at
  // the top of the screen.
  for (size_t i = 0; i < 80 * 480; ++i) ASSERT_EQ(after[i], before[i]) << i;
  EXPECT_EQ(pc_.vga().Planes(0xFF80), pc_.vga().Planes(0));  // the part that fits is saved
  // From FF80h to the end there are 128 bytes, so the last one saved is source byte 127, already
  // in the second scan line.
  EXPECT_EQ(pc_.vga().Planes(0xFFFF), pc_.vga().Planes(127));
}

TEST_F(RegionCopyTest, RestoreOffTheScreenWritesNothing) {
  const int saved = 16 * (kBarSegment - 0xA000);
  // Fills the image area directly, without a save; all bits set is colour 15 in every pixel.
  for (int i = 0; i < 5 * 20; ++i) pc_.vga().SetPlanes(static_cast<uint16_t>(saved + i), ~0u);
  const auto before = Memory();
  gfx::GRegionCopy(78, 470, 5, 20, kBarSegment, -1);  // right and bottom edges
  const auto after = Memory();
  // Lines from 480 on would land in the memory after the visible page.
  for (size_t i = 80 * 480; i < after.size(); ++i) ASSERT_EQ(after[i], before[i]) << i;
  for (int y = 470; y < 480; ++y) {
    EXPECT_EQ(Pixel(8 * 77, y), 15);  // columns 78 to 80 are restored
    EXPECT_EQ(Pixel(639, y), 15);
    EXPECT_EQ(Pixel(0, y), 0);  // columns 81 and 82 do not wrap into the next line
  }
}

}  // namespace
}  // namespace gfx_test

namespace gfx_test {
namespace {

hw::PcConfig Ega() {
  hw::PcConfig config = DefaultConfig();
  config.adapter = hw::Adapter::kEga;
  return config;
}

class EgaRegionCopyTest : public MachineTest {
 protected:
  EgaRegionCopyTest() : MachineTest(Ega()) {}
  // Replaces the base class's mode 12h, so that these tests run with 350 lines.
  void SetUp() override { gfx::SetVideoMode(0x10); }
};

TEST_F(EgaRegionCopyTest, The350LineScreenSavesAboveItsSmallerPage) {
  gfx::GBox(0, 0, 639, 15, 0x0006);
  // Segment A800h is offset 32,768: past this mode's page of 80 * 350 = 28,000 bytes, but inside
  // that of a 480-line screen. The save works only if the limit follows the mode.
  gfx::GRegionCopy(1, 0, 80, 14, 0xA800, 0);
  gfx::GBox(0, 0, 639, 15, 0x0000);
  gfx::GRegionCopy(1, 0, 80, 14, 0xA800, -1);
  EXPECT_EQ(Pixel(0, 0), 6);
  EXPECT_EQ(Pixel(639, 13), 6);
  EXPECT_EQ(Pixel(639, 14), 0);
}

}  // namespace
}  // namespace gfx_test
