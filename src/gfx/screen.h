// What a BASIC program of this kind has from its run time: the text cursor, the mode switch,
// keys without waiting, the bell and the clock.
#pragma once
#include <string>
#include <string_view>

namespace gfx {

// The text cursor (1-based row and column) used by the boxes, lists and fields.
void Locate(int row, int column);
int CursorRow();
int CursorColumn();

// BIOS mode switch; a mode the adapter lacks ends the program with "Funktionsaufruf
// unzulässig".
void SetVideoMode(int mode);
int VideoMode();
// Pixel rows of the screen in BIOS mode `mode`: 480 in 11h and 12h, 350 in 0Fh and 10h, else
// 200 (the CGA modes and the text screen, which the graphics layout of 30 rows never fits).
int ScreenLines(int mode);

// Prints code page 437 text at the text cursor through the BIOS teletype.
void Print(std::string_view text);

std::string InKey();
void Beep();
// Seconds since midnight.
double Timer();
// Seconds from `start` to now on the time-of-day clock, right across midnight.
double SecondsSince(double start);

}  // namespace gfx
