// Scan-line flood fill with an explicit stack of seeds, so a fill of the whole screen needs
// no deep recursion. A pixel stops the fill when it has the border colour or already has the
// paint colour; the latter also keeps the fill from painting a run twice.
#include <vector>

#include "gfx/gfx.h"
#include "gfx/vga_access.h"

namespace gfx {
namespace {

using namespace detail;

// Answers "may this pixel be painted?" a video byte at a time: the four planes of a byte are
// read once for its eight pixels.
class Stops {
 public:
  Stops(hw::Pc& pc, int paint, int border)
      : pc_(pc), paint_(paint & 0x0F), border_(border & 0x0F) {}
  bool At(int x, int y) {
    const uint16_t offset = PixelOffset(x, y);
    if (!valid_ || offset != offset_) {
      // ReadPlanes in one step of the machine, with the same registers and latches after it.
      const uint32_t planes = pc_.PeekFourPlanes(offset);
      const PlaneBytes bytes{{static_cast<uint8_t>(planes), static_cast<uint8_t>(planes >> 8),
                              static_cast<uint8_t>(planes >> 16),
                              static_cast<uint8_t>(planes >> 24)}};
      mask_ = static_cast<uint8_t>(ColourMask(bytes, border_) | ColourMask(bytes, paint_));
      offset_ = offset;
      valid_ = true;
    }
    return (mask_ & PixelBit(x)) != 0;
  }
  void Forget() { valid_ = false; }

 private:
  hw::Pc& pc_;
  int paint_;
  int border_;
  bool valid_ = false;
  uint16_t offset_ = 0;
  uint8_t mask_ = 0;
};

struct Seed {
  int16_t x;
  int16_t y;
};

// Pushes a seed at the start of each run of paintable pixels of row y within left..right.
void SeedRow(Stops& stops, std::vector<Seed>& seeds, int left, int right, int y) {
  if (y < 0 || y >= kScreenHeight) return;
  bool in_run = false;
  for (int x = left; x <= right; ++x) {
    const bool stop = stops.At(x, y);
    if (!stop && !in_run) seeds.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
    in_run = !stop;
  }
}

}  // namespace

void FloodFill(int x, int y, int paint, int border) {
  if (!OnScreen(x, y)) return;
  hw::Pc& pc = hw::Machine();
  Stops stops(pc, paint, border);
  if (stops.At(x, y)) {
    SetGraphics(pc, hw::kReadMapSelect, 3);
    return;
  }
  SetGraphics(pc, hw::kGraphicsMode, kWriteMode0);
  SetGraphics(pc, hw::kSetReset, static_cast<uint8_t>(paint & 0x0F));
  SetGraphics(pc, hw::kDataRotate, 0x00);
  SetGraphics(pc, hw::kEnableSetReset, 0x0F);
  std::vector<Seed> seeds{{static_cast<int16_t>(x), static_cast<int16_t>(y)}};
  while (!seeds.empty()) {
    const Seed seed = seeds.back();
    seeds.pop_back();
    if (stops.At(seed.x, seed.y)) continue;  // painted since it was pushed
    int left = seed.x;
    while (left > 0 && !stops.At(left - 1, seed.y)) --left;
    int right = seed.x;
    while (right < kScreenWidth - 1 && !stops.At(right + 1, seed.y)) ++right;
    HorizontalRun(pc, left, right, seed.y);
    stops.Forget();
    SeedRow(stops, seeds, left, right, seed.y - 1);
    SeedRow(stops, seeds, left, right, seed.y + 1);
  }
  SetGraphics(pc, hw::kEnableSetReset, 0x00);
  SetGraphics(pc, hw::kBitMask, 0xFF);
  SetGraphics(pc, hw::kReadMapSelect, 3);
}

}  // namespace gfx
