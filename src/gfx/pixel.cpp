// Pixel reads (plain and cached), the write of the last pixel read, and single-byte changes.
#include "gfx/gfx.h"
#include "gfx/module_state.h"
#include "gfx/vga_access.h"

namespace gfx {
namespace {

using namespace detail;

// The one pixel cache: the four plane bytes of the video byte read last (plane p in bits
// 8p..8p+7), and the last pixel (its byte and bit) for GPointWrite. A mask of 0 means no pixel
// on the screen was read.
struct PixelCache {
  bool valid = false;
  int y = 0;
  int byte = 0;
  uint32_t planes = 0;
  uint16_t last_offset = 0;
  uint8_t last_mask = 0;
};

PixelCache g_cache;

PixelCache& Cache() {
  return g_cache;
}

// The four plane bytes as ReadPlanes reads them, in one step of the machine with the same
// registers and latches afterwards: the colour change reads every byte of the screen this way.
PlaneBytes FourPlanes(hw::Pc& pc, uint16_t offset) {
  const uint32_t planes = pc.PeekFourPlanes(offset);
  return {{static_cast<uint8_t>(planes), static_cast<uint8_t>(planes >> 8),
           static_cast<uint8_t>(planes >> 16), static_cast<uint8_t>(planes >> 24)}};
}

// The colour of pixel x % 8 of the plane bytes: its bit of each plane, gathered by one
// multiplication (plane p's bit moves from 8p to 24 + p, and no two products overlap).
int ColourOfPixel(uint32_t planes, int x) {
  const uint32_t bits = (planes >> (7 - x % 8)) & 0x01010101u;
  return static_cast<int>((bits * 0x01020408u) >> 24 & 0x0F);
}

}  // namespace

int GPoint(int x, int y) {
  hw::Pc& pc = hw::Machine();
  if (!OnScreen(x, y)) {
    SetGraphics(pc, hw::kReadMapSelect, 3);
    return 0;
  }
  return ColourOfPixel(pc.PeekFourPlanes(PixelOffset(x, y)), x);
}

int GPointCached(int x, int y) {
  PixelCache& cache = Cache();
  if (!OnScreen(x, y)) {
    cache.last_mask = 0;
    return 0;
  }
  const uint16_t offset = PixelOffset(x, y);
  if (!cache.valid || cache.y != y || cache.byte != x / 8) {
    cache.planes = hw::Machine().PeekFourPlanes(offset);
    cache.y = y;
    cache.byte = x / 8;
    cache.valid = true;
  }
  cache.last_offset = offset;
  cache.last_mask = PixelBit(x);
  return ColourOfPixel(cache.planes, x);
}

void ResetPixelCacheState() {
  g_cache = {};
}

void GPointCacheReset() {
  Cache().valid = false;
}

void GPointWrite(int colour) {
  hw::Pc& pc = hw::Machine();
  const PixelCache& cache = Cache();
  if (cache.last_mask == 0) return;
  // The registers of MaskedWrite and its resets.
  SetGraphics(pc, hw::kGraphicsMode, kWriteMode2);
  SetGraphics(pc, hw::kBitMask, cache.last_mask);
  static_cast<void>(ReadVideo(pc, cache.last_offset));
  WriteVideo(pc, cache.last_offset, static_cast<uint8_t>(colour & 0x0F));
  // The index is still the bit mask's: writing it again changes nothing and spares the
  // machine a look-up of which register the data port reaches.
  SetGraphics(pc, hw::kBitMask, 0xFF);
  SetGraphics(pc, hw::kGraphicsMode, kWriteMode0);
}

void GMaskByte(int offset, int mask, int colour) {
  hw::Pc& pc = hw::Machine();
  GPointCacheReset();
  // Offsets past the visible page would reach the saved screen images.
  if (offset < 0 || offset >= VisiblePageBytes(pc)) return;
  SetGraphics(pc, hw::kGraphicsMode, kWriteMode2);
  MaskedWrite(pc, static_cast<uint16_t>(offset), static_cast<uint8_t>(mask & 0xFF), colour);
  SetGraphics(pc, hw::kBitMask, 0xFF);
  SetGraphics(pc, hw::kEnableSetReset, 0x00);
  SetGraphics(pc, hw::kGraphicsMode, kWriteMode0);
}

void GRecolourByte(int column, int y, int from_colour, int to_colour) {
  hw::Pc& pc = hw::Machine();
  if (column < 1 || column > kBytesPerLine || y < 0 || y >= kScreenHeight) return;
  const auto offset = static_cast<uint16_t>(kBytesPerLine * y + column - 1);
  const uint8_t mask = ColourMask(FourPlanes(pc, offset), from_colour);
  SetGraphics(pc, hw::kGraphicsMode, kWriteMode2);
  MaskedWrite(pc, offset, mask, to_colour);
  SetGraphics(pc, hw::kBitMask, 0xFF);
  SetGraphics(pc, hw::kGraphicsMode, kWriteMode0);
}

int AltKeyDown() {
  const uint8_t flags = hw::Machine().Peek(hw::kBiosDataSegment, hw::kBiosKeyboardFlags);
  return (flags & 0x08) ? -1 : 0;
}

int32_t BiosTicks() {
  return static_cast<int32_t>(hw::Machine().PeekDW(hw::kBiosDataSegment, hw::kBiosTimerTicks));
}

}  // namespace gfx
