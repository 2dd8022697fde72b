// The written PCX form: the header and the run-length code of one plane line.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace picture {

inline constexpr int kWrittenBytesPerLine = 80;
using PlaneLine = std::array<uint8_t, kWrittenBytesPerLine>;

// The 128-byte header for a 640-pixel-wide screen of `ymax` + 1 lines; the palette comes from
// the display (palette register -> DAC, times 4) for 480 lines, else from the fixed table.
std::array<uint8_t, 128> BuildPcxHeader(int planes, int ymax);

// Appends the code of one plane line: runs of at most 63 equal bytes within the line, single
// bytes of C0h or more behind the count C1h.
void EncodePlaneLine(std::span<const uint8_t> line, std::vector<uint8_t>& out);

// The plane line of the visible screen at scan line `y`, read through the read map select.
PlaneLine ReadPlaneLine(int plane, int y);

// The last scan line to write: 349 when the BIOS reports a mode of 16 or less, else 479.
int ScreenYmax();

}  // namespace picture
