// Palette registers and DAC colours through interrupt 10h, function 10h.
#include "gfx/palette.h"

#include "hw/pc.h"

namespace gfx {
namespace {

uint8_t Byte(int value) {
  return static_cast<uint8_t>(value & 0xFF);
}

}  // namespace

void SetPaletteRegister(int index, int value) {
  hw::Regs regs;
  regs.ax = 0x1000;
  // BH carries the value and BL the register number, both cut to 8 bits.
  regs.bx = hw::Word(Byte(value), Byte(index));
  hw::Machine().Int10(regs);
}

int GetPaletteRegister(int index) {
  hw::Regs regs;
  regs.ax = 0x1007;
  regs.bx = Byte(index);
  hw::Machine().Int10(regs);
  // The request leaves BH at 0, so an adapter that does not answer function 07h yields 0.
  return hw::Hi(regs.bx);
}

void SetDacColour(int index, int red, int green, int blue) {
  hw::Regs regs;
  regs.ax = 0x1010;
  regs.bx = static_cast<uint16_t>(index);
  // Red travels in DH, green in CH and blue in CL: 63, 0, 21 gives DX 3F00h and CX 0015h.
  regs.dx = hw::Word(Byte(red), 0);
  regs.cx = hw::Word(Byte(green), Byte(blue));
  hw::Machine().Int10(regs);
}

void GetDacColour(int index, int& red, int& green, int& blue) {
  hw::Regs regs;
  regs.ax = 0x1015;
  regs.bx = static_cast<uint16_t>(index);
  hw::Machine().Int10(regs);
  red = hw::Hi(regs.dx);
  green = hw::Hi(regs.cx);
  blue = hw::Lo(regs.cx);
}

}  // namespace gfx
