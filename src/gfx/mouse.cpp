// The mouse driver (interrupt 33h) behind one flag: without a driver every operation is
// harmless and writes zeros, so the program runs unchanged on a machine without a mouse.
#include "gfx/mouse.h"

#include <cstdint>

#include "gfx/module_state.h"
#include "hw/pc.h"

namespace gfx {
namespace {

uint8_t g_mouse_present = 0;

// Conventional memory the driver's state passes through on its way to and from the caller's
// buffer (ES:DX of functions 16h and 17h).
constexpr uint16_t kScratchSegment = 0x9000;

hw::Regs Call(uint16_t function, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  hw::Regs regs;
  regs.ax = function;
  regs.bx = bx;
  regs.cx = cx;
  regs.dx = dx;
  hw::Machine().Int33(regs);
  return regs;
}

int Signed(uint16_t word) {
  return static_cast<int16_t>(word);
}
uint16_t Word(int value) {
  return static_cast<uint16_t>(value);
}

// The driver's state size when the buffer can hold it, else -1.
int FittingStateSize(size_t buffer_length) {
  if (!g_mouse_present) return -1;
  const int size = MouseStateSize();
  return buffer_length >= static_cast<size_t>(size) ? size : -1;
}

void CopyToScratch(const std::string& buffer, int size) {
  for (int i = 0; i < size; ++i) {
    hw::Machine().Poke(kScratchSegment, Word(i), static_cast<uint8_t>(buffer[size_t(i)]));
  }
}

void StateTransfer(uint16_t function) {
  hw::Regs regs;
  regs.ax = function;
  regs.es = kScratchSegment;
  regs.dx = 0;
  hw::Machine().Int33(regs);
}

}  // namespace

void ResetMouseState() {
  g_mouse_present = 0;
}

void MouseReset(int& status) {
  if (hw::Machine().PeekW(0, hw::kMouseVectorOffset) == 0) {
    status = 0;
    g_mouse_present = 0;
    return;
  }
  const hw::Regs regs = Call(0x00);
  status = Signed(regs.ax);
  g_mouse_present = hw::Lo(regs.ax);
}

void MouseShow() {
  if (g_mouse_present) Call(0x01);
}

void MouseHide() {
  if (g_mouse_present) Call(0x02);
}

void MouseGetState(int& x, int& y, int& buttons) {
  if (!g_mouse_present) {
    x = y = buttons = 0;
    return;
  }
  const hw::Regs regs = Call(0x03);
  x = Signed(regs.cx);
  y = Signed(regs.dx);
  buttons = regs.bx & 7;
}

void MouseSetPosition(int x, int y) {
  if (g_mouse_present) Call(0x04, 0, Word(x), Word(y));
}

int MouseGetPress(int button, int& status, int& count, int& x, int& y) {
  if (!g_mouse_present) {
    status = count = x = y = 0;
    return 0;
  }
  const hw::Regs regs = Call(0x05, Word(button - 1));
  status = Signed(regs.ax);
  count = Signed(regs.bx);
  x = Signed(regs.cx);
  y = Signed(regs.dx);
  return status;
}

int MouseStateSize() {
  if (!g_mouse_present) return 0;
  return Call(0x15).bx;
}

int MouseSaveState(std::string& buffer) {
  const int size = FittingStateSize(buffer.size());
  if (size < 0) return -1;
  CopyToScratch(buffer, size);
  StateTransfer(0x16);
  for (int i = 0; i < size; ++i) {
    buffer[size_t(i)] = static_cast<char>(hw::Machine().Peek(kScratchSegment, Word(i)));
  }
  return 0;
}

int MouseRestoreState(const std::string& buffer) {
  const int size = FittingStateSize(buffer.size());
  if (size < 0) return -1;
  CopyToScratch(buffer, size);
  StateTransfer(0x17);
  return 0;
}

int MousePresent() {
  return g_mouse_present;
}

}  // namespace gfx
