// The drawing steps of the menu bar. None of them hides the pointer unless it says so.
#pragma once
#include "ui/pulldnms.h"
#include "ui/pulldnms_layout.h"

namespace ui::menu {

// The hot-letter underline: one pixel row under one text column, in the colour word's low
// byte, replace mode.
void UnderlineCell(int y, int column, int colour);
// A 50 % checkerboard of `colour` over `count` text cells of one item row (hides the pointer).
void ShadeCells(int row, int first_column, int count, int colour);
// The bar with every title in its normal colours (hides the pointer).
void DrawMenuBar(const MenuTextTable& text, const MenuFlagsTable& flags);
// " title " from column T(menu) with its underline.
void DrawTitle(const MenuTextTable& text, const MenuFlagsTable& flags, int menu, int colour);
// The box, its frame and the items, each in its normal or disabled colours.
void DrawDropDownBox(const MenuTextTable& text, const MenuFlagsTable& flags, int menu,
                     const DropDown& drop);
// "  item  " across the whole box width with its underline.
void DrawItemRow(const MenuTextTable& text, const MenuFlagsTable& flags, int item, int menu,
                 const DropDown& drop, int colour);
void CastDropDownShadow(const DropDown& drop);

}  // namespace ui::menu
