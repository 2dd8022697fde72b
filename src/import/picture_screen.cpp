#include "import/picture_screen.h"

#include "gfx/palette.h"
#include "gfx/screen.h"
#include "hw/pc.h"
#include "hw/quiet_host.h"
#include "picture/pcx_writer.h"

namespace import {
namespace {

constexpr int kMode640x480x16 = 0x12;
constexpr int kBytesPerLine = kPictureWidth / 8;

// A machine nobody sits at, switched to the 640x480 16-colour mode.
class Screen {
 public:
  Screen() : pc_(Config(), &host_), scope_(pc_) { gfx::SetVideoMode(kMode640x480x16); }
  hw::Pc& pc() { return pc_; }

 private:
  static hw::PcConfig Config() {
    hw::PcConfig config;
    config.mouse_driver = false;
    return config;
  }
  hw::QuietHost host_;
  hw::Pc pc_;
  hw::MachineScope scope_;
};

// Writes the planes a byte at a time through the map mask, as a DOS program would.
void DrawPlanes(hw::Pc& pc, std::span<const uint8_t> colours) {
  for (int plane = 0; plane < 4; ++plane) {
    pc.OutW(hw::kSequencerIndexPort, hw::Word(static_cast<uint8_t>(1 << plane), hw::kMapMask));
    for (int y = 0; y < kPictureHeight; ++y) {
      const uint8_t* row = colours.data() + static_cast<size_t>(y) * kPictureWidth;
      for (int column = 0; column < kBytesPerLine; ++column) {
        uint8_t byte = 0;
        for (int bit = 0; bit < 8; ++bit) {
          if ((row[column * 8 + bit] >> plane) & 1) byte |= static_cast<uint8_t>(0x80 >> bit);
        }
        pc.Poke(hw::kVideoSegment, static_cast<uint16_t>(y * kBytesPerLine + column), byte);
      }
    }
  }
  pc.OutW(hw::kSequencerIndexPort, hw::Word(0x0F, hw::kMapMask));
}

}  // namespace

const Palette& StandardPalette() {
  static const Palette palette = [] {
    Screen screen;
    Palette standard;
    for (int i = 0; i < 16; ++i) {
      DacColour& c = standard[static_cast<size_t>(i)];
      gfx::GetDacColour(gfx::GetPaletteRegister(i), c.red, c.green, c.blue);
    }
    return standard;
  }();
  return palette;
}

std::vector<uint8_t> EncodePicture(std::span<const uint8_t> colours, const Palette& palette,
                                   int planes) {
  Screen screen;
  // As the program loads a picture's palette: register i shows DAC colour i.
  for (int i = 0; i < 16; ++i) {
    const DacColour& c = palette[static_cast<size_t>(i)];
    gfx::SetPaletteRegister(i, i);
    gfx::SetDacColour(i, c.red, c.green, c.blue);
  }
  DrawPlanes(screen.pc(), colours);
  return picture::EncodePcxFromScreen(planes);
}

}  // namespace import
