/*
 * Paints the arrow from one character picture, which both functions read through Cell. DrawPointer
 * writes it at normal size straight over the frame's pixels, while PointerImage builds a separate,
 * enlarged image with transparency.
 */
#include "front/pointer.h"

#include <array>
#include <string_view>

namespace front {
namespace {

// B outline, W fill, blank transparent.
constexpr std::array<std::string_view, kPointerHeight> kArrow{
    "B",         "BB",        "BWB",        "BWWB",        "BWWWB",     "BWWWWB",   "BWWWWWB",
    "BWWWWWWB",  "BWWWWWWWB", "BWWWWWWWWB", "BWWWWWBBBBB", "BWWBWWB",   "BWB BWWB", "BB  BWWB",
    "B    BWWB", "     BWWB", "      BWWB", "      BWWB",  "       BB",
};

// Rows are stored without trailing blanks, so columns past their end count as transparent: row 0
// is just "B", and columns 1 to 10 are blank.
char Cell(int row, int column) {
  const std::string_view line = kArrow[static_cast<size_t>(row)];
  return static_cast<size_t>(column) < line.size() ? line[static_cast<size_t>(column)] : ' ';
}

}  // namespace

void DrawPointer(hw::Frame& frame, int x, int y) {
  for (int row = 0; row < kPointerHeight; ++row) {
    const int py = y + row;
    // The arrow is clipped at the frame's edges, as its tip may lie near or beyond them.
    if (py < 0 || py >= frame.height) continue;
    for (int column = 0; column < kPointerWidth; ++column) {
      const int px = x + column;
      const char cell = Cell(row, column);
      if (px < 0 || px >= frame.width || cell == ' ') continue;
      frame.rgb[static_cast<size_t>(py) * static_cast<size_t>(frame.width) +
                static_cast<size_t>(px)] = cell == 'W' ? 0xFFFFFFu : 0x000000u;
    }
  }
}

std::vector<uint32_t> PointerImage(int scale) {
  const int width = kPointerWidth * scale;
  std::vector<uint32_t> image(static_cast<size_t>(width) * kPointerHeight * scale, 0);
  for (int y = 0; y < kPointerHeight * scale; ++y) {
    for (int x = 0; x < width; ++x) {
      // Integer division repeats each cell: at scale 2, x 0 and 1 both read column 0.
      const char cell = Cell(y / scale, x / scale);
      if (cell == ' ') continue;
      // The top byte makes the pixel opaque; without it the black outline would equal the
      // transparent 0.
      image[static_cast<size_t>(y * width + x)] = cell == 'W' ? 0xFFFFFFFFu : 0xFF000000u;
    }
  }
  return image;
}

}  // namespace front
