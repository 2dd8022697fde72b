// Pictures scaled into a pixel buffer with no smoothing, clipped to it.
#include "front/x11/scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace front::x11 {
namespace {

// A 3x2 picture whose pixels are 1 to 6, row by row.
hw::Frame SixPixels() {
  return {3, 2, {1, 2, 3, 4, 5, 6}};
}

// The buffer as rows of digits, '.' for 0.
std::string Rows(const std::vector<uint32_t>& pixels, int w) {
  std::string rows;
  for (size_t i = 0; i < pixels.size(); ++i) {
    rows += pixels[i] == 0 ? '.' : static_cast<char>('0' + (pixels[i] & 0xf));
    if (i % w == static_cast<size_t>(w) - 1) rows += '|';
  }
  return rows;
}

struct ScaleCase {
  const char* name;
  WindowRect rect;
  const char* rows;  // an 8x5 buffer
};

void PrintTo(const ScaleCase& row, std::ostream* out) {
  *out << row.name;
}

class ScaleIntoTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleIntoTest, EachPixelTakesTheNearestSourcePixel) {
  std::vector<uint32_t> pixels(8 * 5, 0);
  ScaleInto(SixPixels(), GetParam().rect, {pixels.data(), 8, 5, 8}, 0);
  EXPECT_EQ(Rows(pixels, 8), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Rects, ScaleIntoTest,
    testing::Values(
        ScaleCase{"WholeScaleTwo", {1, 0, 6, 4}, ".112233.|.112233.|.445566.|.445566.|........|"},
        ScaleCase{"OneAndAHalf",
                  {0, 0, 5, 3},  // columns 0 0 1 1 2, rows 0 0 1
                  "11223...|11223...|44556...|........|........|"},
        ScaleCase{
            "ClippedLeftAndBottom", {-3, 2, 6, 4}, "........|........|233.....|233.....|566.....|"},
        ScaleCase{"ClippedRight",
                  {6, 1, 6, 2},
                  "........|......11|......44|"
                  "........|........|"},
        ScaleCase{"Outside", {9, 0, 6, 4}, "........|........|........|........|........|"}),
    [](const testing::TestParamInfo<ScaleCase>& row) { return row.param.name; });

TEST(ScaleInto, KeepsToItsRectWithinAWiderRowAndSetsAlpha) {
  // Rows of 10 pixels of which the buffer uses 4: the rest stays as it was.
  std::vector<uint32_t> pixels(10 * 2, 7);
  ScaleInto(SixPixels(), {0, 0, 3, 2}, {pixels.data(), 4, 2, 10}, 0xff000000);
  EXPECT_EQ(pixels[0], 0xff000001u);
  EXPECT_EQ(pixels[2], 0xff000003u);
  EXPECT_EQ(pixels[3], 7u);
  EXPECT_EQ(pixels[10], 0xff000004u);
  FillBlack({2, 1, 5, 5}, {pixels.data(), 4, 2, 10}, 0);
  EXPECT_EQ(pixels[11], 0xff000005u);
  EXPECT_EQ(pixels[12], 0u);
  EXPECT_EQ(pixels[13], 0u);
  EXPECT_EQ(pixels[14], 7u);
}

// A part of a picture changed: drawing only the window rows that show it, at any scale, gives
// what drawing it all gives.
TEST(ScaleInto, TheRowsShowingAPartAreThoseTheWholeDrawsForIt) {
  const hw::Frame frame{3, 7, {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3}};
  for (const WindowRect& rect : {WindowRect{0, 0, 3, 7}, WindowRect{0, 1, 6, 14},
                                 WindowRect{0, 0, 5, 11}, WindowRect{0, 2, 4, 5}}) {
    for (const auto& [top, bottom] :
         {std::pair{0, 7}, std::pair{2, 5}, std::pair{6, 7}, std::pair{3, 3}}) {
      const std::string at = std::to_string(rect.w) + "x" + std::to_string(rect.h) + " rows " +
                             std::to_string(top) + ".." + std::to_string(bottom);
      std::vector<uint32_t> whole(6 * 16, 0), part(6 * 16, 0);
      ScaleInto(frame, rect, {whole.data(), 6, 16, 6}, 0);
      const auto [first, last] = RowsShowing(frame, rect, top, bottom);
      ScaleInto(frame, rect, {part.data(), 6, 16, 6}, 0, first, last);
      for (int y = 0; y < 16; ++y) {
        const int source_y = (y - rect.y) * frame.height / std::max(rect.h, 1);
        const bool shows_part =
            y >= rect.y && y < rect.y + rect.h && source_y >= top && source_y < bottom;
        EXPECT_EQ(y >= first && y < last, shows_part) << at << ", row " << y;
        for (int x = 0; x < 6; ++x) {
          const size_t i = static_cast<size_t>(y * 6 + x);
          EXPECT_EQ(part[i], shows_part ? whole[i] : 0u) << at << ", " << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace front::x11
