// Pixel reads (plain and cached), the write of the last pixel read, and single-byte changes.
#include "gfx/gfx.h"
#include "gfx/vga_access.h"

namespace gfx {
namespace {

using namespace detail;

// The one pixel cache: the four plane bytes of the video byte read last, and the last pixel
// (its byte and bit) for GPointWrite. A mask of 0 means no pixel on the screen was read.
struct PixelCache {
  bool valid = false;
  int y = 0;
  int byte = 0;
  PlaneBytes bytes{};
  uint16_t last_offset = 0;
  uint8_t last_mask = 0;
};

PixelCache g_cache;

PixelCache& Cache() {
  return g_cache;
}

// The four plane bytes as ReadPlanes reads them, with the index register written once, stored
// straight into `bytes`: the colour change reads every byte of the screen this way, so each
// port write counts, and a copy assembled on the stack would be reloaded as a whole.
void ReadPlanesInto(hw::Pc& pc, uint16_t offset, PlaneBytes& bytes) {
  pc.Out(hw::kGraphicsIndexPort, hw::kReadMapSelect);
  for (uint8_t p = 0; p < 4; ++p) {
    pc.Out(hw::kGraphicsDataPort, p);
    bytes.plane[p] = ReadVideo(pc, offset);
  }
}

}  // namespace

int GPoint(int x, int y) {
  hw::Pc& pc = hw::Machine();
  if (!OnScreen(x, y)) {
    SetGraphics(pc, hw::kReadMapSelect, 3);
    return 0;
  }
  return ColourOfBit(ReadPlanes(pc, PixelOffset(x, y)), PixelBit(x));
}

int GPointCached(int x, int y) {
  hw::Pc& pc = hw::Machine();
  PixelCache& cache = Cache();
  if (!OnScreen(x, y)) {
    cache.last_mask = 0;
    return 0;
  }
  const uint16_t offset = PixelOffset(x, y);
  if (!cache.valid || cache.y != y || cache.byte != x / 8) {
    ReadPlanesInto(pc, offset, cache.bytes);
    cache.y = y;
    cache.byte = x / 8;
    cache.valid = true;
  }
  cache.last_offset = offset;
  cache.last_mask = PixelBit(x);
  return ColourOfBit(cache.bytes, cache.last_mask);
}

void GPointCacheReset() {
  Cache().valid = false;
}

void GPointWrite(int colour) {
  hw::Pc& pc = hw::Machine();
  const PixelCache& cache = Cache();
  if (cache.last_mask == 0) return;
  // The registers of MaskedWrite and its resets, in an order that writes each index once.
  SetGraphics(pc, hw::kGraphicsMode, kWriteMode2);
  SetGraphics(pc, hw::kBitMask, cache.last_mask);
  static_cast<void>(ReadVideo(pc, cache.last_offset));
  WriteVideo(pc, cache.last_offset, static_cast<uint8_t>(colour & 0x0F));
  pc.Out(hw::kGraphicsDataPort, 0xFF);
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
  const uint8_t mask = ColourMask(ReadPlanes(pc, offset), from_colour);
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
