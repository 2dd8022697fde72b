#include "digitise/marks.h"

#include "gfx/gfx.h"

namespace digitise {
namespace {

constexpr int kBlack = 0x0000;
constexpr int kGreen = 0x0002;
constexpr int kXorColour3 = gfx::kXor << 8 | 3;
constexpr int kCrossReach = 15;
constexpr int kPlusReach = 4;

}  // namespace

// The drawing layer leaves out the pixels off the screen, so a mark at the edge is cut there.
void MarkPoint(int16_t x, int16_t y) {
  const int r = kCrossReach;
  gfx::GLine(x - 1, y - r, x - 1, y + r, kBlack);
  gfx::GLine(x, y - r, x, y + r, kGreen);
  gfx::GLine(x + 1, y - r, x + 1, y + r, kBlack);
  gfx::GLine(x - r, y - 1, x + r, y - 1, kBlack);
  gfx::GLine(x - r, y, x + r, y, kGreen);
  gfx::GLine(x - r, y + 1, x + r, y + 1, kBlack);
}

void MarkMeasuredPoint(int16_t x, int16_t y) {
  gfx::GLine(x - kPlusReach, y, x + kPlusReach, y, kXorColour3);
  gfx::GLine(x, y - kPlusReach, x, y + kPlusReach, kXorColour3);
}

}  // namespace digitise
