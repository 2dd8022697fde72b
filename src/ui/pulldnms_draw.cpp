/*
 * Paints the menu bar, its titles and the open drop-down straight to the screen from the text and
 * flags tables. Nothing is remembered between calls: title columns come from the layout functions
 * and box positions from the DropDown passed in, so each step can be repeated on its own. Text
 * columns count from 1 and are eight pixels wide. Item rows are painted over the box, so the box
 * has to be drawn first.
 */
#include "ui/pulldnms_draw.h"

#include <string>

#include "gfx/gfx.h"
#include "gfx/mouse.h"
#include "gfx/ui_config.h"
#include "ui/gpaintbx.h"

namespace ui::menu {
namespace {

using gfx::UiConfig;

int CellHeight() {
  return UiConfig(gfx::kCellHeight);
}
int Length(const std::string& s) {
  return static_cast<int>(s.size());
}

}  // namespace

// Column 4, for example, covers pixels 24 to 31.
void UnderlineCell(int y, int column, int colour) {
  gfx::GLine(8 * column - 8, y, 8 * column - 1, y, gfx::LowByte(colour));
}

void ShadeCells(int row, int first_column, int count, int colour) {
  const int h = CellHeight();
  gfx::MouseHide();
  // The mask flips between 0x55 and 0xAA on successive lines, which staggers the dots into a
  // checkerboard.
  int mask = 0x55;
  for (int y = h * (row - 1) + 1; y <= h * row; ++y) {
    for (int cell = 0; cell < count; ++cell)
      gfx::GMaskByte(80 * y + first_column - 1 + cell, mask, colour);
    mask ^= 0xFF;
  }
  gfx::MouseShow();
}

void DrawMenuBar(const MenuTextTable& text, const MenuFlagsTable& flags) {
  const int colour = UiConfig(gfx::kTitleColours);
  gfx::MouseHide();
  gfx::GText(1, 1, std::string(80, ' '), colour);
  for (int k = 0; k <= kLastMenu; ++k) {
    const int start = TitleStart(text, flags, k);
    gfx::GText(1, start, CellText(text, 0, k), colour);
    UnderlineCell(CellHeight() - 2, start + HotPosition(flags, 0, k), colour);
  }
  gfx::MouseShow();
}

void DrawTitle(const MenuTextTable& text, const MenuFlagsTable& flags, int menu, int colour) {
  const int start = HighlightStart(text, flags, menu);
  gfx::GText(1, start, " " + CellText(text, 0, menu) + " ", colour);
  // The added 1 skips the leading blank, so the underline falls where DrawMenuBar put it.
  UnderlineCell(CellHeight() - 2, start + 1 + HotPosition(flags, 0, menu), colour);
}

void DrawDropDownBox(const MenuTextTable& text, const MenuFlagsTable& flags, int menu,
                     const DropDown& drop) {
  const int h = CellHeight();
  const int l = drop.left;
  const int w = drop.width;
  const int n = drop.items;
  const int normal = UiConfig(gfx::kTextColours);
  // The box is the text width plus four columns: left 4 and width 10 give pixels 24 to 135,
  // columns 4 to 17.
  gfx::GBox(8 * l - 8, h, 8 * (w + l) + 23, (n + 1) * h, gfx::HighByte(normal));
  gfx::GFrame(8 * l - 9, h, 8 * (w + l) + 24, (n + 1) * h + 1, gfx::LowByte(normal));
  for (int i = 1; i <= n; ++i) {
    if (IsSeparator(text, i, menu)) {
      const int y = h * (i + 1) - h / 2;
      gfx::GLine(8 * l - 8, y, 8 * (w + l) + 23, y, gfx::LowByte(normal));
      continue;
    }
    const int colour = IsDisabled(flags, i, menu) ? UiConfig(gfx::kDisabledColours) : normal;
    gfx::GTextAt(h * i + 1, l + 2, CellText(text, i, menu), colour);
    UnderlineCell(h * (i + 1) - 1, l + 2 + HotPosition(flags, i, menu), colour);
  }
}

void DrawItemRow(const MenuTextTable& text, const MenuFlagsTable& flags, int item, int menu,
                 const DropDown& drop, int colour) {
  const int h = CellHeight();
  std::string row = "  " + CellText(text, item, menu);
  // Padding to the full box width makes the colour span the whole row; a longer text is not cut.
  if (Length(row) < drop.width + 4) row.resize(size_t(drop.width + 4), ' ');
  gfx::GTextAt(h * item + 1, drop.left, row, colour);
  UnderlineCell(h * (item + 1) - 1, drop.left + 2 + HotPosition(flags, item, menu), colour);
}

void CastDropDownShadow(const DropDown& drop) {
  const int h = CellHeight();
  const int n = drop.items;
  // right + 3 is the first column beyond the box: with left 4 and width 10, right is 15 and the
  // strip is column 18.
  GPAINTBX(drop.right + 3, 2 * h - 6, drop.right + 3, (n + 1) * h + 8, kPresetColour, hw::kBlack);
  GPAINTBX(drop.left + 1, (n + 1) * h + 1, drop.right + 3, (n + 1) * h + 8, kPresetColour,
           hw::kBlack);
}

}  // namespace ui::menu
