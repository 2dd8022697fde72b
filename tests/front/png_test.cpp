/*
 * Writes small pictures as PNG and reads them back, and draws the mouse pointer into a picture in
 * memory. Both work on hw::Frame, which holds a width, a height and one 0xRRGGBB value for each
 * pixel, row by row.
 */
#include "front/png.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "front/pointer.h"

namespace front {
namespace {

TEST(Png, WritesTheExactColours) {
  // Width and height differ, and 0x010203 has three different parts, so swapped sides or colour
  // channels would show.
  hw::Frame frame{3, 2, {0x000000, 0xFFFFFF, 0xAA5500, 0x5555FF, 0x010203, 0xFEDCBA}};
  const auto file = std::filesystem::temp_directory_path() / "front_png_test.png";
  std::string error;
  ASSERT_TRUE(WritePng(file, frame, error)) << error;
  hw::Frame back;
  ASSERT_TRUE(ReadPng(file, back, error)) << error;
  std::filesystem::remove(file);
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.rgb, frame.rgb);
}

TEST(Png, FailuresAreReported) {
  std::string error;
  hw::Frame frame{1, 1, {0}};
  EXPECT_FALSE(WritePng("/nonexistent-folder/x.png", frame, error));
  EXPECT_NE(error.find("x.png"), std::string::npos);
  // Four pixels are announced but one is there; writing must refuse this instead of reading past
  // the end.
  EXPECT_FALSE(WritePng("x.png", hw::Frame{2, 2, {0}}, error));
  EXPECT_FALSE(ReadPng("/nonexistent-folder/x.png", frame, error));
}

TEST(Pointer, WhiteArrowWithBlackOutlineAtItsTipClippedAtTheEdges) {
  // The background is neither black nor white, so an untouched pixel can be told from the arrow.
  hw::Frame frame{20, 10, std::vector<uint32_t>(200, 0x123456)};
  DrawPointer(frame, 2, 1);
  const auto at = [&](int x, int y) { return frame.rgb[static_cast<size_t>(y * 20 + x)]; };
  EXPECT_EQ(at(2, 1), 0x000000u);  // the tip
  EXPECT_EQ(at(3, 3), 0xFFFFFFu);  // inside
  EXPECT_EQ(at(4, 3), 0x000000u);  // the right outline
  EXPECT_EQ(at(5, 3), 0x123456u);  // beside it, the picture
  EXPECT_EQ(at(1, 1), 0x123456u);  // left of the tip
  DrawPointer(frame, 15, 5);       // reaches past the right and bottom edges
  // The tip itself lies outside here, which must not lead to a write before the first pixel.
  DrawPointer(frame, -3, -3);
  EXPECT_EQ(at(15, 5), 0x000000u);
}

}  // namespace
}  // namespace front
