// The import encodes its picture without a machine: the bytes are those the program's own PCX
// writer makes of the same picture drawn on its 640x480 screen, and the standard palette is the
// one BIOS mode 12h loads.
#include <gtest/gtest.h>

#include "gfx/palette.h"
#include "gfx/screen.h"
#include "hw/pc.h"
#include "hw/quiet_host.h"
#include "import/picture_screen.h"
#include "picture/pcx_writer.h"

namespace import_test {
namespace {

constexpr int kBytesPerLine = image_import::kPictureWidth / 8;

class OnTheScreen : public testing::Test {
 protected:
  OnTheScreen() : pc_(Config(), &host_), scope_(pc_) { gfx::SetVideoMode(0x12); }

  // The picture drawn into the planes through the map mask with its palette in the DAC, and
  // encoded from the screen.
  std::vector<uint8_t> ScreenEncoding(const std::vector<uint8_t>& colours,
                                      const image_import::Palette& palette, int planes) {
    for (int i = 0; i < 16; ++i) {
      const image_import::DacColour& c = palette[static_cast<size_t>(i)];
      gfx::SetPaletteRegister(i, i);
      gfx::SetDacColour(i, c.red, c.green, c.blue);
    }
    for (int plane = 0; plane < 4; ++plane) {
      pc_.OutW(hw::kSequencerIndexPort, hw::Word(static_cast<uint8_t>(1 << plane), hw::kMapMask));
      for (int y = 0; y < image_import::kPictureHeight; ++y) {
        for (int column = 0; column < kBytesPerLine; ++column) {
          uint8_t byte = 0;
          for (int bit = 0; bit < 8; ++bit) {
            const size_t at =
                static_cast<size_t>(y) * image_import::kPictureWidth + column * 8 + bit;
            if ((colours[at] >> plane) & 1) byte |= static_cast<uint8_t>(0x80 >> bit);
          }
          pc_.Poke(hw::kVideoSegment, static_cast<uint16_t>(y * kBytesPerLine + column), byte);
        }
      }
    }
    pc_.OutW(hw::kSequencerIndexPort, hw::Word(0x0F, hw::kMapMask));
    return picture::EncodePcxFromScreen(planes);
  }

  static hw::PcConfig Config() {
    hw::PcConfig config;
    config.mouse_driver = false;
    return config;
  }
  hw::QuietHost host_;
  hw::Pc pc_;
  hw::MachineScope scope_;
};

TEST_F(OnTheScreen, ThePictureIsEncodedAsTheScreenWouldBe) {
  // Runs of every length, lone bytes of C0h and above, and a palette of its own.
  std::vector<uint8_t> colours(static_cast<size_t>(image_import::kPictureWidth) *
                               image_import::kPictureHeight);
  uint32_t seed = 7;
  for (size_t i = 0; i < colours.size(); ++i) {
    seed = seed * 1103515245u + 12345u;
    colours[i] = (i / image_import::kPictureWidth) % 3 == 0
                     ? static_cast<uint8_t>((seed >> 20) & 15)
                     : static_cast<uint8_t>((i / 97) & 15);
  }
  image_import::Palette palette;
  for (int i = 0; i < 16; ++i)
    palette[static_cast<size_t>(i)] = {63 - i, i * 4 % 64, (i * 13) % 64};
  for (const int planes : {4, 1}) {
    SCOPED_TRACE(planes);
    EXPECT_EQ(image_import::EncodePicture(colours, palette, planes),
              ScreenEncoding(colours, palette, planes));
  }
}

TEST_F(OnTheScreen, TheStandardPaletteIsModeTwelvesOwn) {
  const image_import::Palette& standard = image_import::StandardPalette();
  for (int i = 0; i < 16; ++i) {
    int red = 0, green = 0, blue = 0;
    gfx::GetDacColour(gfx::GetPaletteRegister(i), red, green, blue);
    const image_import::DacColour& c = standard[static_cast<size_t>(i)];
    EXPECT_EQ(c.red, red) << i;
    EXPECT_EQ(c.green, green) << i;
    EXPECT_EQ(c.blue, blue) << i;
  }
}

}  // namespace
}  // namespace import_test
