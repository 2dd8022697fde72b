#include "front/pointer.h"

#include <array>
#include <string_view>

namespace front {
namespace {

// B outline, W fill, blank transparent.
constexpr std::array<std::string_view, 19> kArrow{
    "B",         "BB",        "BWB",        "BWWB",        "BWWWB",     "BWWWWB",   "BWWWWWB",
    "BWWWWWWB",  "BWWWWWWWB", "BWWWWWWWWB", "BWWWWWBBBBB", "BWWBWWB",   "BWB BWWB", "BB  BWWB",
    "B    BWWB", "     BWWB", "      BWWB", "      BWWB",  "       BB",
};

}  // namespace

void DrawPointer(hw::Frame& frame, int x, int y) {
  for (size_t row = 0; row < kArrow.size(); ++row) {
    const int py = y + static_cast<int>(row);
    if (py < 0 || py >= frame.height) continue;
    for (size_t column = 0; column < kArrow[row].size(); ++column) {
      const int px = x + static_cast<int>(column);
      const char cell = kArrow[row][column];
      if (px < 0 || px >= frame.width || cell == ' ') continue;
      frame.rgb[static_cast<size_t>(py) * static_cast<size_t>(frame.width) +
                static_cast<size_t>(px)] = cell == 'W' ? 0xFFFFFFu : 0x000000u;
    }
  }
}

}  // namespace front
