// Screen-region save and restore through the latches: in write mode 1 a read of one byte and
// a write of another move all four planes of 8 pixels, without passing through system memory.
#include "gfx/gfx.h"
#include "gfx/vga_access.h"

namespace gfx {

using namespace detail;

void GRegionCopy(int column, int y, int width, int height, int segment, int direction) {
  hw::Pc& pc = hw::Machine();
  const long page_end = VisiblePageBytes(pc);
  SetGraphics(pc, hw::kGraphicsMode, kWriteMode1);
  const long save_base = 16L * (static_cast<long>(segment & 0xFFFF) - hw::kVideoSegment);
  for (int i = 0; i < height; ++i) {
    const int line = y + i;
    if (line < 0 || kBytesPerLine * line >= page_end) continue;
    for (int j = 0; j < width; ++j) {
      const int byte_column = column + j;
      const long save = save_base + static_cast<long>(width) * i + j;
      // Only bytes of the visible page and save bytes beyond it and within the plane move,
      // so a bad region never overwrites the screen with a save or a save with the screen.
      if (byte_column < 1 || byte_column > kBytesPerLine) continue;
      if (save < page_end || save >= hw::Vga::kPlaneBytes) continue;
      const auto screen = static_cast<uint16_t>(kBytesPerLine * line + byte_column - 1);
      const auto saved = static_cast<uint16_t>(save);
      if (direction == 0) {
        static_cast<void>(ReadVideo(pc, screen));
        WriteVideo(pc, saved, 0);
      } else {
        static_cast<void>(ReadVideo(pc, saved));
        WriteVideo(pc, screen, 0);
      }
    }
  }
  SetGraphics(pc, hw::kGraphicsMode, kWriteMode0);
}

}  // namespace gfx
