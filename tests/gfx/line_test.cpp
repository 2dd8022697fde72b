/*
 * Draws lines, frames and boxes into the emulated VGA and compares the result pixel by pixel,
 * reading the planes directly instead of through the drawing code. The parameterised suite checks
 * the whole set of coloured pixels against an expected set, and the tests on the plain fixture
 * cover XOR drawing, clipped boxes and reading a point back. The last argument of a drawing call
 * carries the colour in its low bits, and the calls with 0x18 in the high byte are expected to XOR
 * that colour into the screen.
 */
#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "gfx/gfx.h"
#include "gfx_fixture.h"

namespace gfx_test {
namespace {

using Points = std::set<std::pair<int, int>>;

struct LineCase {
  int x1, y1, x2, y2;
  Points pixels;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LineCase; without it a failing case would be printed as raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) {
  *os << "(" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ")";
}

// Both ends count, so Row(3, 20, 5) holds 18 points. The smaller x must come first, also for a
// line drawn from right to left, or the set stays empty.
Points Row(int x_from, int x_to, int y) {
  Points points;
  for (int x = x_from; x <= x_to; ++x) points.insert({x, y});
  return points;
}
Points Column(int x, int y_from, int y_to) {
  Points points;
  for (int y = y_from; y <= y_to; ++y) points.insert({x, y});
  return points;
}

class LinePixels : public MachineTest, public ::testing::WithParamInterface<LineCase> {
 protected:
  // A pixel of a wrong colour fails here and still enters the set, so the scan goes on and the
  // comparison of the sets sees it too.
  Points Coloured(int colour) {
    Points points;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        const int c = Pixel(x, y);
        if (c == 0) continue;
        EXPECT_EQ(c, colour) << x << "," << y;
        points.insert({x, y});
      }
    }
    return points;
  }
};

TEST_P(LinePixels, SetsExactlyTheLinesPixels) {
  const LineCase& c = GetParam();
  gfx::GLine(c.x1, c.y1, c.x2, c.y2, 0x000B);
  EXPECT_EQ(Coloured(11), c.pixels);
  ExpectIdleRegisters();
}

// Where a slanted line passes exactly between two pixels, the step away from the start wins: from
// (0,0) to (4,2) y is 0.5 at x = 1 and becomes 1, while from (4,2) to (0,0) it is 1.5 at x = 3 and
// becomes 1.
INSTANTIATE_TEST_SUITE_P(
    Lines, LinePixels,
    ::testing::Values(
        LineCase{10, 10, 10, 10, {{10, 10}}}, LineCase{20, 5, 3, 5, Row(3, 20, 5)},
        LineCase{9, 2, 12, 2, Row(9, 12, 2)}, LineCase{0, 479, 639, 479, Row(0, 639, 479)},
        LineCase{7, 9, 7, 3, Column(7, 3, 9)},
        LineCase{0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        // The line runs from its first end point, so the reverse direction differs.
        LineCase{4, 2, 0, 0, {{4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        LineCase{0, 0, 2, 4, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
        LineCase{5, 5, 8, 8, {{5, 5}, {6, 6}, {7, 7}, {8, 8}}},
        // Off the screen nothing is written, on it the line is unchanged.
        LineCase{-5, 3, 5, 3, Row(0, 5, 3)}, LineCase{630, 7, 700, 7, Row(630, 639, 7)},
        LineCase{2, -3, 2, 1, Column(2, 0, 1)}, LineCase{-2, -2, 1, 1, {{0, 0}, {1, 1}}},
        LineCase{700, 0, 800, 10, {}}, LineCase{0, 500, 10, 500, {}}),
    // From10_10_To10_10; a coordinate below 0 as Minus5.
    [](const auto& row) {
      // Test names may not contain a minus sign, so -5 is spelled Minus5.
      const auto n = [](int v) { return v < 0 ? "Minus" + std::to_string(-v) : std::to_string(v); };
      const LineCase& c = row.param;
      return "From" + n(c.x1) + "_" + n(c.y1) + "_To" + n(c.x2) + "_" + n(c.y2);
    });

TEST_F(MachineTest, LongSlantedLineWritesEveryPixelOnce) {
  // XOR on black: a pixel written twice would be black again.
  gfx::GLine(0, 0, 639, 479, 0x1805);
  int count = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) count += Pixel(x, y) == 5;
  }
  // x is the longer axis, so one pixel in each of the 640 columns is expected.
  EXPECT_EQ(count, 640);
}

TEST_F(MachineTest, XorLineTwiceRestoresTheScreen) {
  FillPattern();
  const auto before = Memory();
  const int lines[][4] = {{0, 0, 639, 479}, {639, 0, 0, 479},   {3, 100, 600, 117},
                          {5, 5, 9, 400},   {0, 240, 639, 240}, {320, 0, 320, 479}};
  for (const auto& l : lines) {
    gfx::GLine(l[0], l[1], l[2], l[3], 0x180F);
    // Without this check a routine that draws nothing would pass the comparison below.
    EXPECT_NE(Memory(), before);
    gfx::GLine(l[0], l[1], l[2], l[3], 0x180F);
    EXPECT_EQ(Memory(), before);
  }
  ExpectIdleRegisters();
}

TEST_F(MachineTest, XorFrameKeepsItsCornersAndInvertsItsEdges) {
  FillPattern();
  gfx::GFrame(10, 20, 100, 60, 0x1806);
  for (const auto& [x, y] : {std::pair{10, 20}, {100, 20}, {10, 60}, {100, 60}}) {
    // A pixel XORed by two edges gets its old colour back, so corner (10, 20) stays 130 % 16 = 2.
    EXPECT_EQ(Pixel(x, y), (x * 7 + y * 3) % 16);
  }
  for (const auto& [x, y] : {std::pair{50, 20}, {50, 60}, {10, 40}, {100, 40}}) {
    // For (50, 20) the pattern gives 410 % 16 = 10, and 10 ^ 6 = 12.
    EXPECT_EQ(Pixel(x, y), ((x * 7 + y * 3) % 16) ^ 6);
  }
  EXPECT_EQ(Pixel(50, 40), (50 * 7 + 40 * 3) % 16);  // inside untouched
}

TEST_F(MachineTest, BoxWithReversedRowsFillsTheSameRows) {
  gfx::GBox(20, 40, 5, 30, 0x0009);
  // The scan reaches two pixels beyond the box on each side to catch stray writes.
  for (int y = 28; y <= 42; ++y) {
    for (int x = 3; x <= 22; ++x) {
      const bool inside = x >= 5 && x <= 20 && y >= 30 && y <= 40;
      ASSERT_EQ(Pixel(x, y), inside ? 9 : 0) << x << "," << y;
    }
  }
  ExpectIdleRegisters();
}

TEST_F(MachineTest, XorBoxInvertsItsAreaAndAReplaceBoxOverwrites) {
  FillPattern();
  gfx::GBox(0, 0, 639, 479, 0x180F);
  EXPECT_EQ(Pixel(123, 45), ((123 * 7 + 45 * 3) % 16) ^ 15);
  gfx::GBox(-10, -10, 700, 500, 0x0003);  // clipped to the screen
  EXPECT_EQ(Pixel(0, 0), 3);
  EXPECT_EQ(Pixel(639, 479), 3);
}

TEST_F(MachineTest, PointReadsTheColourALineWrote) {
  for (int colour = 0; colour < 16; ++colour) {
    gfx::GLine(colour * 9, 3, colour * 9 + 3, 3, colour);
    EXPECT_EQ(gfx::GPoint(colour * 9 + 1, 3), colour);
  }
  // ExpectIdleRegisters does not look at this register: GPoint leaves it on plane 3.
  EXPECT_EQ(pc_.vga().Graphics(hw::kReadMapSelect), 3);
}

}  // namespace
}  // namespace gfx_test
