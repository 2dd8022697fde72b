// Mouse services over the resident driver (interrupt 33h); harmless without a driver.
#pragma once
#include <string>

namespace gfx {

void MouseReset(int& status);
void MouseShow();
void MouseHide();
void MouseGetState(int& x, int& y, int& buttons);
void MouseSetPosition(int x, int y);
int MouseGetPress(int button, int& status, int& count, int& x, int& y);
int MouseStateSize();
int MouseSaveState(std::string& buffer);
int MouseRestoreState(const std::string& buffer);
// Nonzero when a driver answered the last reset.
int MousePresent();

}  // namespace gfx
