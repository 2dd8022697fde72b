// The written picture is encoded as the program encodes its own screen: the same header, planes
// and run-length code, so an import holds the very bytes a colour change would write.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace image_import {

inline constexpr int kPictureWidth = 640;
inline constexpr int kPictureHeight = 480;

// 6-bit DAC components, as the VGA holds them.
struct DacColour {
  int red = 0, green = 0, blue = 0;
};
using Palette = std::array<DacColour, 16>;

// The palette BIOS mode 12h loads.
const Palette& StandardPalette();

// The DAC's 6-bit component shown as 8 bits, as the monitor shows it.
inline uint8_t Shown(int component) {
  return static_cast<uint8_t>(component * 4 + component / 16);
}

// The whole PCX file of a 640x480 picture of colour numbers (one byte each, rows from the
// top). planes 4: the 16-colour form with `palette`; planes 1: the 2-colour form of plane 0.
std::vector<uint8_t> EncodePicture(std::span<const uint8_t> colours, const Palette& palette,
                                   int planes);

}  // namespace image_import
