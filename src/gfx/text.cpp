// Text with the BIOS graphics font in write mode 2: per glyph line one byte write paints the
// background of the cell, a second one the glyph's pixels through the bit mask.
#include "gfx/gfx.h"
#include "gfx/ui_config.h"
#include "gfx/vga_access.h"

namespace gfx {
namespace {

using namespace detail;

inline constexpr int kColumns = 80;

struct Font {
  uint16_t segment;
  uint16_t offset;
  int height;  // scan lines per character
};

Font CurrentFont() {
  hw::Pc& pc = hw::Machine();
  return {pc.PeekW(0, hw::kGraphicsFontVector + 2), pc.PeekW(0, hw::kGraphicsFontVector),
          pc.PeekW(hw::kBiosDataSegment, hw::kBiosCharHeight)};
}

// One character cell whose top glyph line is scan line y, at text column `column`. Lines and
// columns off the screen are skipped.
void DrawGlyph(hw::Pc& pc, const Font& font, int y, int column, uint8_t code, int colour,
               bool paint_cell) {
  if (column < 1 || column > kColumns) return;
  SetGraphics(pc, hw::kGraphicsMode, kWriteMode2);
  SetSequencer(pc, hw::kMapMask, 0x0F);
  const int foreground = LowByte(colour);
  const int background = HighByte(colour);
  const int lines = font.height & 0xFF;
  auto glyph = static_cast<uint16_t>(font.offset + code * lines);
  for (int line = 0; line < lines; ++line, ++glyph) {
    const int scan_line = y + line;
    if (scan_line < 0 || scan_line >= kScreenHeight) continue;
    const auto offset = static_cast<uint16_t>(kBytesPerLine * scan_line + column - 1);
    if (paint_cell) MaskedWrite(pc, offset, 0xFF, background);
    MaskedWrite(pc, offset, pc.Peek(font.segment, glyph), foreground);
  }
}

// The text runs from `column` to column 80, then on in the following text rows from column 1.
void DrawText(int y, int column, std::string_view text, int colour, bool paint_cell) {
  hw::Pc& pc = hw::Machine();
  pc.LogText(y, column, text);
  const Font font = CurrentFont();
  int row_y = y;
  int cell = column;
  for (const char c : text) {
    if (cell > kColumns) {
      cell = 1;
      row_y += font.height & 0xFF;
    }
    DrawGlyph(pc, font, row_y, cell, static_cast<uint8_t>(c), colour, paint_cell);
    ++cell;
  }
  SetGraphics(pc, hw::kBitMask, 0xFF);
  SetGraphics(pc, hw::kGraphicsMode, kWriteMode0);
  SetGraphics(pc, hw::kDataRotate, 0x00);
  SetGraphics(pc, hw::kColourDontCare, 0x0F);
}

}  // namespace

void GText(int row, int column, std::string_view text, int colour) {
  const int height = hw::Machine().PeekW(hw::kBiosDataSegment, hw::kBiosCharHeight);
  DrawText(height * (row - 1), column, text, colour, true);
  SetGraphics(hw::Machine(), hw::kEnableSetReset, 0x00);
}

void GTextAt(int y, int column, std::string_view text, int colour) {
  DrawText(y, column, text, colour, true);
}

void GTextOver(int y, int column, std::string_view text, int colour) {
  DrawText(y, column, text, colour, false);
}

}  // namespace gfx
