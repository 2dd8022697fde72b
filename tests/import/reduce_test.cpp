// The reduced decoding: its factor, the ink it keeps, and where a reduced picture lies in the
// image's coordinates once it is turned upright.
#include "import/reduce.h"

#include <gtest/gtest.h>

#include <vector>

#include "import/orientation.h"
#include "import/readers.h"

namespace image_import {
namespace {

struct FactorCase {
  int64_t width, height;
  int factor;
};

class Factor : public testing::TestWithParam<FactorCase> {};

TEST_P(Factor, IsTheSmallestThatKeepsTheBound) {
  EXPECT_EQ(ReductionFactor(GetParam().width, GetParam().height), GetParam().factor);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, Factor,
    testing::Values(FactorCase{1, 1, 1}, FactorCase{4096, 4096, 1}, FactorCase{4097, 4096, 2},
                    FactorCase{8192, 8192, 2}, FactorCase{8193, 8192, 3},
                    FactorCase{20000, 20000, 5}, FactorCase{int64_t{1} << 31, 1, 128},
                    // A strip keeps its height better than a bound on the long side would.
                    FactorCase{200000, 2000, 5}));

// A picture of `width` x `height` white pixels with the given pixels set.
struct Picture {
  int width, height;
  std::vector<uint8_t> rgb;
  Picture(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3, 255) {}
  void Set(int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    p[0] = r, p[1] = g, p[2] = b;
  }
  const uint8_t* Row(int y) const { return &rgb[static_cast<size_t>(y) * width * 3]; }
};

uint32_t At(const DecodedImage& image, int x, int y) {
  const uint8_t* p = image.Row(y) + x * 3;
  return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
}

// 18 x 9 reduced by 4: blocks of 4 x 4, the last column of blocks 2 wide, the last row 1 high.
Picture InkAndShades() {
  Picture p(18, 9);
  for (int y = 0; y < 4; ++y) p.Set(1, y, 0, 0, 200);      // a thin blue line
  for (int x = 4; x < 8; ++x) p.Set(x, 2, 150, 150, 150);  // grey, but ink on paper
  for (int y = 0; y < 4; ++y)                              // shades, no ink
    for (int x = 8; x < 12; ++x) p.Set(x, y, 180, 180, static_cast<uint8_t>(150 + 5 * x));
  p.Set(13, 1, 230, 230, 230);                        // too light to be ink
  for (int y = 4; y < 9; ++y) p.Set(17, y, 0, 0, 0);  // in the partial blocks
  return p;
}

void ExpectInkAndShades(const DecodedImage& d) {
  ASSERT_EQ(d.width, 5);
  ASSERT_EQ(d.height, 3);
  EXPECT_EQ(d.factor, 4);
  EXPECT_EQ(d.source_width, 18);
  EXPECT_EQ(d.source_height, 9);
  EXPECT_EQ(At(d, 0, 0), 0x0000C8u);
  EXPECT_EQ(At(d, 1, 0), 0x969696u);
  EXPECT_EQ(At(d, 2, 0), 0xB4B4C6u);  // blue the mean of 190, 195, 200, 205, rounded
  EXPECT_EQ(At(d, 3, 0), 0xFDFDFDu);  // 15 of 255 and one of 230
  EXPECT_EQ(At(d, 4, 1), 0x000000u);  // two by four, one column of them black
  EXPECT_EQ(At(d, 4, 2), 0x000000u);  // two by one, one black
  EXPECT_EQ(At(d, 3, 2), 0xFFFFFFu);
}

TEST(Reducer, KeepsAThinLineAndAveragesTheRest) {
  const Picture p = InkAndShades();
  Reducer reducer(p.width, p.height, 4);
  for (int y = 0; y < p.height; ++y) reducer.AddRow(p.Row(y));
  ExpectInkAndShades(reducer.Finish());
}

TEST(Reducer, RowsInAnyOrderGiveTheSamePicture) {
  const Picture p = InkAndShades();
  Reducer reducer(p.width, p.height, 4, true);
  for (const int y : {8, 0, 4, 2, 6, 1, 3, 5, 7}) reducer.AddRow(y, p.Row(y));
  ExpectInkAndShades(reducer.Finish());
  // And as an interlaced picture's passes: even columns first, then the odd ones.
  Reducer passes(p.width, p.height, 4, true);
  std::vector<uint8_t> pass;
  for (const int first : {0, 1}) {
    for (int y = 0; y < p.height; ++y) {
      pass.clear();
      for (int x = first; x < p.width; x += 2)
        pass.insert(pass.end(), p.Row(y) + x * 3, p.Row(y) + x * 3 + 3);
      passes.AddSpaced(y, first, 2, pass.data(), static_cast<int64_t>(pass.size() / 3));
    }
  }
  ExpectInkAndShades(passes.Finish());
}

TEST(Reducer, WithFactorOneCopiesThePicture) {
  const Picture p = InkAndShades();
  Reducer reducer(p.width, p.height, 1);
  for (int y = 0; y < p.height; ++y) reducer.AddRow(p.Row(y));
  const DecodedImage d = reducer.Finish();
  EXPECT_EQ(d.rgb, p.rgb);
  EXPECT_EQ(d.factor, 1);
}

// A 5 x 3 image reduced by 2 to 3 x 2, turned upright: image x = origin + decoded x * 2.
struct TurnCase {
  int orientation;
  int64_t source_width, source_height, origin_x, origin_y;
};

class ReducedTurn : public testing::TestWithParam<TurnCase> {};

TEST_P(ReducedTurn, PutsThePartialBlockWhereItLands) {
  const Picture p(5, 3);
  Reducer reducer(5, 3, 2);
  for (int y = 0; y < 3; ++y) reducer.AddRow(p.Row(y));
  DecodedImage d = reducer.Finish();
  ApplyOrientation(d, GetParam().orientation);
  EXPECT_EQ(d.factor, 2);
  EXPECT_EQ(d.source_width, GetParam().source_width);
  EXPECT_EQ(d.source_height, GetParam().source_height);
  EXPECT_EQ(d.origin_x, GetParam().origin_x);
  EXPECT_EQ(d.origin_y, GetParam().origin_y);
}

INSTANTIATE_TEST_SUITE_P(Exif, ReducedTurn,
                         testing::Values(TurnCase{1, 5, 3, 0, 0}, TurnCase{2, 5, 3, -1, 0},
                                         TurnCase{3, 5, 3, -1, -1}, TurnCase{4, 5, 3, 0, -1},
                                         TurnCase{5, 3, 5, 0, 0}, TurnCase{6, 3, 5, -1, 0},
                                         TurnCase{7, 3, 5, -1, -1}, TurnCase{8, 3, 5, 0, -1}));

struct DctCase {
  int factor, scale;
};

class DctScale : public testing::TestWithParam<DctCase> {};

TEST_P(DctScale, DividesTheFactorAndGoesNoFurtherThanAQuarter) {
  EXPECT_EQ(DctScaleFor(GetParam().factor), GetParam().scale);
}

INSTANTIATE_TEST_SUITE_P(Factors, DctScale,
                         testing::Values(DctCase{1, 1}, DctCase{2, 2}, DctCase{3, 1}, DctCase{4, 4},
                                         DctCase{5, 1}, DctCase{6, 2}, DctCase{8, 4},
                                         DctCase{12, 4}));

}  // namespace
}  // namespace image_import
