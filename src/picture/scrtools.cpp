// The picture tools: the buffered display path, which reads the whole file and decodes it from
// memory (the dialog tools of the same name are ui/scrtools.cpp).
#include "picture/scrtools.h"

#include <algorithm>
#include <vector>

#include "gfx/screen.h"
#include "hw/cp437.h"
#include "hw/pc.h"
#include "picture/pcx_decoders.h"
#include "picture/pcx_sinks.h"
#include "picture/program_end.h"

namespace picture {
namespace {

// LoadFileToMemory reads at most four blocks of 32,767 bytes; the buffer needs no more room
// than that, however large the file claims to be.
constexpr int64_t kMostLoaded = 4 * 32767;
constexpr uint16_t kScreenBytes = 80 * 480;

size_t BufferBytes(int32_t size) {
  // -1 (no such file) gives 16 bytes; sizes past 2 GB read as negative here.
  const int64_t loaded =
      size == -1 ? -1 : std::min<int64_t>(static_cast<uint32_t>(size), kMostLoaded);
  return static_cast<size_t>(8 * (loaded / 8 + 2));
}

// All four planes to 0; the mode and the palette stay.
void ClearScreen(hw::Pc& pc) {
  PreparePlanarWrites(pc);
  pc.PokeRun(hw::kVideoSegment, 0, 0, kScreenBytes);
  RestorePlanarRegisters(pc);
}

}  // namespace

void ShowPcxBuffered(const std::string& name) {
  const int32_t size = FileSize(name);
  std::vector<uint8_t> buffer(BufferBytes(size), 0);
  if (LoadFileToMemory(name, buffer) == 0) {
    gfx::Print(hw::Cp437("notwendige PCX-Grafik: ") + name +
               hw::Cp437(" konnte nicht geladen werden") + "\r\n");
    gfx::Beep();
    MarkEnding();
    WaitForAnyKey();
    EndProgram();
  }
  hw::Pc& pc = hw::Machine();
  ClearScreen(pc);
  DecodePcxMemory(buffer, 0);
}

}  // namespace picture
