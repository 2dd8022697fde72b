// The written PCX form: the header and the run-length code of one plane line.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace picture {

inline constexpr int kWrittenBytesPerLine = 80;
using PlaneLine = std::array<uint8_t, kWrittenBytesPerLine>;

// The header's 16 colours, 3 bytes each: the DAC's 6-bit components times 4.
using PcxPalette = std::array<uint8_t, 48>;

// The colours the screen is written with: those the display shows (palette register -> DAC)
// for 480 lines, else the fixed table, as the 350-line screen cannot read its palette back.
PcxPalette ScreenPalette(int ymax);

// The 128-byte header for a 640-pixel-wide picture of `ymax` + 1 lines.
std::array<uint8_t, 128> BuildPcxHeader(int planes, int ymax, const PcxPalette& palette);
// The same with the screen's colours.
std::array<uint8_t, 128> BuildPcxHeader(int planes, int ymax);

// The whole file of a picture of `ymax` + 1 lines whose plane lines `line(plane, y)` gives,
// in the order they are written: each line's planes 0 .. planes - 1.
using PlaneLines = std::function<PlaneLine(int plane, int y)>;
std::vector<uint8_t> EncodePcx(int planes, int ymax, const PcxPalette& palette,
                               const PlaneLines& line);

// Appends the code of one plane line: runs of at most 63 equal bytes within the line, single
// bytes of C0h or more behind the count C1h.
void EncodePlaneLine(std::span<const uint8_t> line, std::vector<uint8_t>& out);

// The plane line of the visible screen at scan line `y`, read through the read map select.
PlaneLine ReadPlaneLine(int plane, int y);

// The last scan line to write: 349 when the BIOS reports a mode of 16 or less, else 479.
int ScreenYmax();

}  // namespace picture
