#include "import/picture_screen.h"

#include "hw/standard_palettes.h"
#include "hw/vga.h"
#include "picture/pcx_encoding.h"

namespace image_import {
namespace {

constexpr uint8_t kMode640x480x16 = 0x12;
constexpr int kBytesPerLine = kPictureWidth / 8;

// One plane's bits of a row of colour numbers, eight pixels a byte, the leftmost in the top bit.
picture::PlaneLine PlaneLineOf(std::span<const uint8_t> colours, int plane, int y) {
  picture::PlaneLine line{};
  const uint8_t* row = colours.data() + static_cast<size_t>(y) * kPictureWidth;
  for (int column = 0; column < kBytesPerLine; ++column) {
    uint8_t byte = 0;
    for (int bit = 0; bit < 8; ++bit) {
      if ((row[column * 8 + bit] >> plane) & 1) byte |= static_cast<uint8_t>(0x80 >> bit);
    }
    line[static_cast<size_t>(column)] = byte;
  }
  return line;
}

}  // namespace

const Palette& StandardPalette() {
  static const Palette palette = [] {
    hw::Vga vga;
    hw::LoadStandardPalette(vga, kMode640x480x16);
    Palette standard;
    for (int i = 0; i < 16; ++i) {
      const hw::DacEntry entry = vga.dac(vga.palette(i));
      standard[static_cast<size_t>(i)] = {entry.r, entry.g, entry.b};
    }
    return standard;
  }();
  return palette;
}

std::vector<uint8_t> EncodePicture(std::span<const uint8_t> colours, const Palette& palette,
                                   int planes) {
  // As the program loads a picture's palette: colour i shows DAC colour i.
  picture::PcxPalette header_palette{};
  for (size_t i = 0; i < palette.size(); ++i) {
    header_palette[3 * i] = static_cast<uint8_t>(palette[i].red * 4);
    header_palette[3 * i + 1] = static_cast<uint8_t>(palette[i].green * 4);
    header_palette[3 * i + 2] = static_cast<uint8_t>(palette[i].blue * 4);
  }
  return picture::EncodePcx(planes, kPictureHeight - 1, header_palette,
                            [&](int plane, int y) { return PlaneLineOf(colours, plane, y); });
}

}  // namespace image_import
