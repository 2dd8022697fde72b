// What the monitor shows: the current mode's pixels through the palette registers and DAC.
#include <array>
#include <cstring>

#include "hw/font.h"
#include "hw/pc.h"
#include "hw/video_modes.h"

namespace hw {

namespace {
// A plane byte spread to one byte per pixel, the leftmost pixel (bit 7) in the lowest byte:
// the four planes OR-ed together, each shifted by its plane number, give eight colours.
constexpr std::array<uint64_t, 256> MakeSpread() {
  std::array<uint64_t, 256> table{};
  for (int byte = 0; byte < 256; ++byte) {
    for (int bit = 0; bit < 8; ++bit) {
      if (byte & (0x80 >> bit)) table[byte] |= uint64_t{1} << (8 * bit);
    }
  }
  return table;
}
constexpr std::array<uint64_t, 256> kSpread = MakeSpread();

uint32_t CgaLine(int y) {
  return 0xB8000u + static_cast<uint32_t>((y & 1) * 0x2000 + (y >> 1) * 80);
}
}  // namespace

void Pc::Render(Frame& frame) const {
  const VideoMode& info = *FindVideoMode(video_mode_);
  frame.width = info.width_px;
  frame.height = info.height_px;
  frame.rgb.resize(static_cast<size_t>(frame.width) * frame.height);
  std::array<uint32_t, 16> rgb{};
  for (int i = 0; i < 16; ++i) rgb[i] = vga_.Rgb(i);
  uint32_t* out = frame.rgb.data();

  switch (info.layout) {
    case VideoLayout::kPlanar: {
      // Mode 11h shows plane 0 only (colour plane enable 01h).
      const uint32_t plane_enable = video_mode_ == 0x11 ? 0x000000FFu : 0xFFFFFFFFu;
      // Two neighbouring pixels at a time: their colours (left one in the low nibble) pick
      // both output words from one table.
      std::array<uint64_t, 256> pair{};
      for (int i = 0; i < 256; ++i) {
        const uint32_t words[2] = {rgb[i & 15], rgb[i >> 4]};
        std::memcpy(&pair[i], words, sizeof words);
      }
      const int bytes = frame.width / 8 * frame.height;
      for (int offset = 0; offset < bytes; ++offset) {
        const uint32_t cell = vga_.Planes(static_cast<uint16_t>(offset)) & plane_enable;
        const uint64_t colours = kSpread[cell & 0xFF] | kSpread[(cell >> 8) & 0xFF] << 1 |
                                 kSpread[(cell >> 16) & 0xFF] << 2 | kSpread[cell >> 24] << 3;
        // Byte i holds pixel i's colour; folding odd bytes onto even ones pairs them up.
        const uint64_t pairs = colours | colours >> 4;
        for (int i = 0; i < 4; ++i) {
          const uint64_t two = pair[(pairs >> (16 * i)) & 0xFF];
          std::memcpy(out + 2 * i, &two, sizeof two);
        }
        out += 8;
      }
      break;
    }
    case VideoLayout::kCga1:
      for (int y = 0; y < frame.height; ++y) {
        const uint8_t* line = memory_.data() + CgaLine(y);
        for (int x = 0; x < 80; ++x) {
          const uint8_t bits = line[x];
          for (int i = 7; i >= 0; --i) *out++ = rgb[(bits >> i) & 1];
        }
      }
      break;
    case VideoLayout::kCga2:
      for (int y = 0; y < frame.height; ++y) {
        const uint8_t* line = memory_.data() + CgaLine(y);
        for (int x = 0; x < 80; ++x) {
          const uint8_t bits = line[x];
          for (int i = 6; i >= 0; i -= 2) *out++ = rgb[(bits >> i) & 3];
        }
      }
      break;
    case VideoLayout::kText: {
      const uint8_t* cells = memory_.data() + 0xB8000;
      for (int row = 0; row < info.rows; ++row) {
        for (int line = 0; line < 16; ++line) {
          for (int column = 0; column < info.columns; ++column) {
            const uint8_t* cell = cells + 2 * (row * info.columns + column);
            const uint8_t bits = kFont8x16[cell[0] * 16 + line];
            // Attribute bit 7 blinks the character; the background has three bits.
            const uint32_t fg = rgb[cell[1] & 15], bg = rgb[(cell[1] >> 4) & 7];
            for (int i = 7; i >= 0; --i) *out++ = (bits >> i) & 1 ? fg : bg;
          }
        }
      }
      break;
    }
  }
}

}  // namespace hw
