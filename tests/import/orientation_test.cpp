// The EXIF orientations, on a stored picture of three by two pixels "abc" over "def".
#include "import/orientation.h"

#include <gtest/gtest.h>

#include <string>

namespace image_import {
namespace {

// Rows of the picture, each pixel by its red value as a letter, rows joined by '/'.
std::string Letters(const DecodedImage& image) {
  std::string text;
  for (int y = 0; y < image.height; ++y) {
    if (y > 0) text += '/';
    for (int x = 0; x < image.width; ++x) text += static_cast<char>(image.Row(y)[x * 3]);
  }
  return text;
}

struct Case {
  int orientation;
  const char* upright;
};

class Orientation : public testing::TestWithParam<Case> {};

TEST_P(Orientation, TurnsTheStoredPictureUpright) {
  DecodedImage image = WhiteImage(3, 2);
  const std::string stored = "abcdef";
  for (size_t i = 0; i < stored.size(); ++i) image.rgb[i * 3] = static_cast<uint8_t>(stored[i]);
  ApplyOrientation(image, GetParam().orientation);
  EXPECT_EQ(Letters(image), GetParam().upright);
}

INSTANTIATE_TEST_SUITE_P(Exif, Orientation,
                         testing::Values(Case{1, "abc/def"}, Case{2, "cba/fed"}, Case{3, "fed/cba"},
                                         Case{4, "def/abc"}, Case{5, "ad/be/cf"},
                                         Case{6, "da/eb/fc"}, Case{7, "fc/eb/da"},
                                         Case{8, "cf/be/ad"}, Case{9, "abc/def"}),
                         [](const testing::TestParamInfo<Case>& param) {
                           return "Orientation" + std::to_string(param.param.orientation);
                         });

// A damaged or absent EXIF block reads as upright.
TEST(ExifOrientationTag, DamagedBlocksReadAsUpright) {
  EXPECT_EQ(ExifOrientation({}), 1);
  const std::vector<uint8_t> junk = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 200, 0, 0, 0};
  EXPECT_EQ(ExifOrientation(junk), 1);
  // A bare TIFF structure, as PNG's eXIf chunk holds it, with orientation 8.
  const std::vector<uint8_t> bare = {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3,
                                     0,   1,   0,  0, 0, 8, 0, 0, 0, 0, 0,    0,    0};
  EXPECT_EQ(ExifOrientation(bare), 8);
}

}  // namespace
}  // namespace image_import
