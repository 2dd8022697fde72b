#include "hw/standard_palettes.h"

#include <array>

namespace hw {

namespace {
using Registers = std::array<uint8_t, 16>;

// The sixteen colours of the EGA: brown (6) takes the dark green bit 14h instead of 06h.
constexpr Registers kSixteenColours = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                       0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
constexpr Registers kTwoColours = {0x00, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F,
                                   0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F};
// 640x350 monochrome: plane 0 is the video bit, plane 2 the intensity bit.
constexpr Registers kMonochrome = {0x00, 0x08, 0x00, 0x00, 0x18, 0x18, 0x00, 0x00,
                                   0x00, 0x08, 0x00, 0x00, 0x00, 0x18, 0x00, 0x00};
// 320x200 in four colours: palette 1, bright: cyan, magenta, white.
constexpr Registers kCgaFourColours = {0x00, 0x13, 0x15, 0x17, 0x02, 0x04, 0x06, 0x07,
                                       0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17};
constexpr Registers kCgaTwoColours = {0x00, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17,
                                      0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17};

uint8_t Bits(int colour, int primary, int secondary) {
  return static_cast<uint8_t>(((colour >> primary) & 1) * 0x2A +
                              ((colour >> secondary) & 1) * 0x15);
}

// The 64 colours of the EGA: bits 0..2 blue, green, red at 2/3 strength, bits 3..5 at 1/3.
DacEntry EgaColour(int colour) {
  return {Bits(colour, 2, 5), Bits(colour, 1, 4), Bits(colour, 0, 3)};
}

// A colour monitor on 200 lines: bits 0..2 the colour, bit 4 the intensity; dark yellow is brown.
DacEntry CgaColour(int colour) {
  const uint8_t bright = (colour & 0x10) ? 0x15 : 0x00;
  DacEntry e{static_cast<uint8_t>(((colour >> 2) & 1) * 0x2A + bright),
             static_cast<uint8_t>(((colour >> 1) & 1) * 0x2A + bright),
             static_cast<uint8_t>((colour & 1) * 0x2A + bright)};
  if ((colour & 0x17) == 0x06) e.g = 0x15;
  return e;
}

// A monochrome monitor: bit 3 the video signal, bit 4 the intensity.
DacEntry MonoColour(int colour) {
  const int level = ((colour & 0x08) ? 0x2A : 0) + ((colour & 0x10) ? 0x15 : 0);
  const auto v = static_cast<uint8_t>(level);
  return {v, v, v};
}

void Load(Vga& vga, const Registers& registers, DacEntry (*colour)(int)) {
  for (int i = 0; i < 16; ++i) vga.SetPalette(i, registers[i]);
  for (int i = 0; i < 256; ++i) vga.SetDac(i, i < 64 ? colour(i) : DacEntry{});
}
}  // namespace

void LoadStandardPalette(Vga& vga, uint8_t mode) {
  switch (mode) {
    case 0x04:
      Load(vga, kCgaFourColours, CgaColour);
      break;
    case 0x06:
      Load(vga, kCgaTwoColours, CgaColour);
      break;
    case 0x0F:
      Load(vga, kMonochrome, MonoColour);
      break;
    case 0x11:
      Load(vga, kTwoColours, EgaColour);
      break;
    default:
      Load(vga, kSixteenColours, EgaColour);
      break;
  }
}

}  // namespace hw
