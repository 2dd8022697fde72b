// A written picture as the program sees it: decoded by its own PCX decoder onto a fresh
// 640x480 screen, with the palette its header carries.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace import_test {

struct ProgramPicture {
  int planes = 0;
  int width = 0, height = 0;
  std::array<std::array<uint8_t, 3>, 16> palette{};  // the header's bytes
  std::vector<uint8_t> colours;                      // 640x480 colour numbers

  uint8_t At(int x, int y) const { return colours[static_cast<size_t>(y) * 640 + x]; }
};

ProgramPicture DecodeWithProgram(const std::vector<uint8_t>& file);

}  // namespace import_test
