#include "digitise/marks.h"

#include "gfx/gfx.h"

namespace digitise {
namespace {

constexpr int kPlusColour = gfx::XorColour(hw::kCyan);
constexpr int kCrossReach = 15;
constexpr int kPlusReach = 4;

}  // namespace

// The drawing layer leaves out the pixels off the screen, so a mark at the edge is cut there.
void MarkPoint(int16_t x, int16_t y) {
  const int r = kCrossReach;
  gfx::GLine(x - 1, y - r, x - 1, y + r, hw::kBlack);
  gfx::GLine(x, y - r, x, y + r, hw::kGreen);
  gfx::GLine(x + 1, y - r, x + 1, y + r, hw::kBlack);
  gfx::GLine(x - r, y - 1, x + r, y - 1, hw::kBlack);
  gfx::GLine(x - r, y, x + r, y, hw::kGreen);
  gfx::GLine(x - r, y + 1, x + r, y + 1, hw::kBlack);
}

void MarkMeasuredPoint(int16_t x, int16_t y) {
  gfx::GLine(x - kPlusReach, y, x + kPlusReach, y, kPlusColour);
  gfx::GLine(x, y - kPlusReach, x, y + kPlusReach, kPlusColour);
}

}  // namespace digitise
