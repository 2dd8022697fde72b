// Palette registers and DAC colours through the BIOS video service.
#pragma once

namespace gfx {

void SetPaletteRegister(int index, int value);
int GetPaletteRegister(int index);
void SetDacColour(int index, int red, int green, int blue);
void GetDacColour(int index, int& red, int& green, int& blue);

}  // namespace gfx
