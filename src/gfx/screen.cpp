// The run-time services of the program's language: text cursor, mode switch, teletype, keys,
// bell and clock, all through the BIOS and the machine's keyboard and clock.
#include "gfx/screen.h"

#include "hw/colours.h"
#include "hw/pc.h"

namespace gfx {
namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr uint8_t kTeletypeColour = hw::kWhite;

hw::Regs Video(uint16_t ax, uint16_t bx = 0, uint16_t dx = 0) {
  hw::Regs regs;
  regs.ax = ax;
  regs.bx = bx;
  regs.dx = dx;
  hw::Machine().Int10(regs);
  return regs;
}

uint8_t Byte(int value) {
  return static_cast<uint8_t>(value & 0xFF);
}

}  // namespace

void Locate(int row, int column) {
  Video(0x0200, 0, hw::Word(Byte(row - 1), Byte(column - 1)));
}

int CursorRow() {
  return hw::Hi(Video(0x0300).dx) + 1;
}

int CursorColumn() {
  return hw::Lo(Video(0x0300).dx) + 1;
}

void SetVideoMode(int mode) {
  Video(hw::Word(0x00, Byte(mode)));
  // Bit 7 of the mode number only asks to keep the memory; the mode is the rest.
  if ((VideoMode() & 0x7F) != (mode & 0x7F)) throw hw::RuntimeFault{hw::kIllegalFunctionCall};
}

int VideoMode() {
  return hw::Lo(Video(0x0F00).ax);
}

int ScreenLines(int mode) {
  switch (mode & 0x7F) {
    case 0x11:
    case 0x12:
      return 480;
    case 0x0F:
    case 0x10:
      return 350;
    default:
      return 200;
  }
}

void Print(std::string_view text) {
  for (const char c : text) Video(hw::Word(0x0E, static_cast<uint8_t>(c)), kTeletypeColour);
}

std::string InKey() {
  return hw::Machine().InKey();
}

void Beep() {
  hw::Machine().Bell();
}

double Timer() {
  return hw::Machine().TimeOfDay();
}

double SecondsSince(double start) {
  const double now = Timer();
  return now < start ? now + kSecondsPerDay - start : now - start;
}

}  // namespace gfx
