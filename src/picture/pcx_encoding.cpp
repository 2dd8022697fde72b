/*
 * Turns planar pictures 640 pixels wide into PCX files in memory. EncodePcx puts down the header,
 * then asks the caller's function for each plane line and appends its run-length code.
 * ReadPlaneLine supplies such lines from video memory, while ScreenYmax gives the height that also
 * decides, in ScreenPalette, where the colours come from. The same `ymax` must serve header,
 * palette and lines.
 */
#include "picture/pcx_encoding.h"

#include "gfx/palette.h"
#include "gfx/screen.h"
#include "hw/pc.h"
#include "picture/pcx_sinks.h"

namespace picture {
namespace {

// A count byte is C0h plus the run length, so 63 gives FFh, the largest a byte can hold.
constexpr int kMaxRun = 63;
constexpr uint8_t kCountBase = 0xC0;

// The 350-line screen cannot read its palette back; it is written with this EGA table.
constexpr PcxPalette kEgaPalette = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0x00, 0xAA, 0xAA, 0xAA, 0x00, 0x00, 0xAA,
    0x00, 0xAA, 0xAA, 0x55, 0x00, 0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55, 0x00, 0x00, 0xFF, 0x00, 0xFF,
    0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF};

// Low byte first: 639 (27Fh) is stored as 7Fh 02h.
void PutWord(std::array<uint8_t, 128>& h, size_t offset, int value) {
  h[offset] = static_cast<uint8_t>(value & 0xFF);
  h[offset + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

PcxPalette ScreenPalette(int ymax) {
  if (ymax != 479) return kEgaPalette;
  PcxPalette palette{};
  for (int i = 0; i < 16; ++i) {
    int red = 0, green = 0, blue = 0;
    // Two lookups: the palette register names the DAC entry, which holds the colour. A full
    // component of 63 becomes 252.
    gfx::GetDacColour(gfx::GetPaletteRegister(i), red, green, blue);
    const size_t entry = 3 * static_cast<size_t>(i);
    palette[entry] = static_cast<uint8_t>(red * 4);
    palette[entry + 1] = static_cast<uint8_t>(green * 4);
    palette[entry + 2] = static_cast<uint8_t>(blue * 4);
  }
  return palette;
}

std::array<uint8_t, 128> BuildPcxHeader(int planes, int ymax, const PcxPalette& palette) {
  constexpr int kXmax = 639;
  // Fields not set below stay zero, among them the left and top edges in bytes 4 to 7.
  std::array<uint8_t, 128> h{};
  h[0] = 0x0A;
  h[1] = 5;
  h[2] = 1;
  h[3] = 1;
  PutWord(h, 8, kXmax);
  PutWord(h, 10, ymax);
  PutWord(h, 12, kXmax + 1);
  PutWord(h, 14, ymax + 1);
  std::copy(palette.begin(), palette.end(), h.begin() + 16);
  h[65] = static_cast<uint8_t>(planes);
  // 640 / 8 = 80, which has to equal kWrittenBytesPerLine, since decoders split the data into
  // plane lines by this field.
  PutWord(h, 66, (kXmax + 1) / 8);
  return h;
}

std::array<uint8_t, 128> BuildPcxHeader(int planes, int ymax) {
  return BuildPcxHeader(planes, ymax, ScreenPalette(ymax));
}

std::vector<uint8_t> EncodePcx(int planes, int ymax, const PcxPalette& palette,
                               const PlaneLines& line) {
  const auto header = BuildPcxHeader(planes, ymax, palette);
  std::vector<uint8_t> file(header.begin(), header.end());
  for (int y = 0; y <= ymax; ++y) {
    for (int plane = 0; plane < planes; ++plane) EncodePlaneLine(line(plane, y), file);
  }
  return file;
}

// The bytes 05 05 05 C1 become C3 05 C1 C1. Seventy equal bytes become two runs, 63 and 7. An
// empty line appends nothing.
void EncodePlaneLine(std::span<const uint8_t> line, std::vector<uint8_t>& out) {
  size_t i = 0;
  while (i < line.size()) {
    const uint8_t value = line[i];
    size_t run = 1;
    while (i + run < line.size() && run < kMaxRun && line[i + run] == value) ++run;
    // Without a count, a single byte above C0h would itself be read as one.
    if (run > 1 || value >= kCountBase) out.push_back(static_cast<uint8_t>(kCountBase + run));
    out.push_back(value);
    i += run;
  }
}

PlaneLine ReadPlaneLine(int plane, int y) {
  hw::Pc& pc = hw::Machine();
  // All planes share the same addresses, so the plane must be selected before the first Peek.
  SetGraphicsRegister(pc, hw::kReadMapSelect, static_cast<uint8_t>(plane));
  PlaneLine line{};
  const int start = y * kWrittenBytesPerLine;
  for (int k = 0; k < kWrittenBytesPerLine; ++k) {
    line[static_cast<size_t>(k)] = pc.Peek(hw::kVideoSegment, static_cast<uint16_t>(start + k));
  }
  SetGraphicsRegister(pc, hw::kReadMapSelect, 0);
  return line;
}

int ScreenYmax() {
  return gfx::VideoMode() <= 16 ? 349 : 479;
}

}  // namespace picture
