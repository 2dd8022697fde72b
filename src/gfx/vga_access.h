// Module-internal: register and video byte access of the drawing layer, and the screen limits
// that keep every write inside the visible page.
#pragma once
#include <cstdint>

#include "gfx/screen.h"
#include "hw/pc.h"

namespace gfx::detail {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;
inline constexpr int kBytesPerLine = 80;
inline constexpr uint16_t kVisiblePageBytes = kBytesPerLine * kScreenHeight;

// Bytes of the visible page of the current mode: the off-screen save areas start there
// (28,000 in the 350-line modes 0Fh and 10h, else 38,400).
inline constexpr uint16_t kBiosVideoModeByte = 0x0049;
inline uint16_t VisiblePageBytes(hw::Pc& pc) {
  const int mode = pc.Peek(hw::kBiosDataSegment, kBiosVideoModeByte);
  return ScreenLines(mode) == 350 ? uint16_t{kBytesPerLine * 350} : kVisiblePageBytes;
}

// Graphics controller mode register values.
inline constexpr uint8_t kWriteMode0 = 0x00;
inline constexpr uint8_t kWriteMode1 = 0x01;
inline constexpr uint8_t kWriteMode2 = 0x02;

// The helpers take the machine from their caller, so that loops fetch it once.
inline void SetGraphics(hw::Pc& pc, uint8_t index, uint8_t value) {
  pc.OutW(hw::kGraphicsIndexPort, hw::Word(value, index));
}
inline void SetSequencer(hw::Pc& pc, uint8_t index, uint8_t value) {
  pc.OutW(hw::kSequencerIndexPort, hw::Word(value, index));
}

inline uint8_t ReadVideo(hw::Pc& pc, uint16_t offset) {
  return pc.Peek(hw::kVideoSegment, offset);
}
inline void WriteVideo(hw::Pc& pc, uint16_t offset, uint8_t value) {
  pc.Poke(hw::kVideoSegment, offset, value);
}

inline bool OnScreen(int x, int y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}
inline uint16_t PixelOffset(int x, int y) {
  return static_cast<uint16_t>(kBytesPerLine * y + x / 8);
}
inline uint8_t PixelBit(int x) {
  return static_cast<uint8_t>(0x80 >> (x % 8));
}

// Loads the latches through a read, then applies the colour in write mode 2 to the pixels of
// the bit mask; the caller has selected write mode 2.
inline void MaskedWrite(hw::Pc& pc, uint16_t offset, uint8_t mask, int colour) {
  SetGraphics(pc, hw::kBitMask, mask);
  static_cast<void>(ReadVideo(pc, offset));
  WriteVideo(pc, offset, static_cast<uint8_t>(colour & 0x0F));
}

// The four plane bytes of one video byte, read through the read map select (left at plane 3).
struct PlaneBytes {
  uint8_t plane[4];
};
inline PlaneBytes ReadPlanes(hw::Pc& pc, uint16_t offset) {
  PlaneBytes bytes{};
  for (uint8_t p = 0; p < 4; ++p) {
    SetGraphics(pc, hw::kReadMapSelect, p);
    bytes.plane[p] = ReadVideo(pc, offset);
  }
  return bytes;
}
// Bits of the pixels of `bytes` whose colour is `colour`.
inline uint8_t ColourMask(const PlaneBytes& bytes, int colour) {
  uint8_t mask = 0xFF;
  for (int p = 0; p < 4; ++p) {
    const uint8_t plane = bytes.plane[p];
    mask &= (colour >> p & 1) ? plane : static_cast<uint8_t>(~plane);
  }
  return mask;
}
inline int ColourOfBit(const PlaneBytes& bytes, uint8_t bit) {
  int colour = 0;
  for (int p = 0; p < 4; ++p) {
    if (bytes.plane[p] & bit) colour |= 1 << p;
  }
  return colour;
}

// A horizontal run x_left..x_right on scan line y through set/reset with bit masks, clipped to
// the screen; the caller has loaded set/reset, enable set/reset and function select.
void HorizontalRun(hw::Pc& pc, int x_left, int x_right, int y);

}  // namespace gfx::detail
