// Planar graphics primitives over the 640x480 16-colour VGA memory, drawn a video byte at a
// time through the graphics controller. None of them hides the mouse pointer.
//
// Every routine leaves write mode 0, bit mask FFh, function select 00h, enable set/reset 00h
// and map mask 0Fh; the pixel reads leave read map select at plane 3. Pixels off the screen
// (outside 0..639 x 0..479) are never written and read as colour 0, so a stray coordinate
// cannot reach the saved screen images beyond the visible page.
#pragma once
#include <cstdint>
#include <string_view>

#include "hw/colours.h"

namespace gfx {

// Colour word: low byte = colour; high byte = background (text) or function select (lines,
// boxes, frames: 00h replace, 18h XOR).
inline constexpr int kXor = 0x18;
// Text in `colour` on `background`.
constexpr int TextColours(int colour, int background) {
  return background << 8 | colour;
}
// Lines, boxes and frames that XOR `colour` into what is there.
constexpr int XorColour(int colour) {
  return kXor << 8 | colour;
}

// Text in code page 437 bytes; the font is the BIOS graphics font of vector 43h, H lines per
// character taken from 0040:0085.
// A text longer than the rest of its row goes on at column 1 of the following rows; each call
// reports the whole text to the text log with the pixel row of its first glyph line.
void GText(int row, int column, std::string_view text, int colour);
void GTextAt(int y, int column, std::string_view text, int colour);
void GTextOver(int y, int column, std::string_view text, int colour);

// Bresenham from (x1, y1) towards (x2, y2), every pixel written once, so an XOR line drawn
// twice leaves no trace.
void GLine(int x1, int y1, int x2, int y2, int colour);
void GBox(int x1, int y1, int x2, int y2, int colour);
void GFrame(int x1, int y1, int x2, int y2, int colour);

int GPoint(int x, int y);
// Answers reads within the video byte read last from a copy of its four planes; GPointWrite
// changes the pixel read last without updating that copy.
int GPointCached(int x, int y);
void GPointCacheReset();
void GPointWrite(int colour);

void GMaskByte(int offset, int mask, int colour);
void GRecolourByte(int column, int y, int from_colour, int to_colour);

// Bit 3 of the BIOS keyboard flags: -1 while Alt is held, else 0.
int AltKeyDown();
// The BIOS timer tick count since midnight.
int32_t BiosTicks();

// Fills through horizontal and vertical neighbours up to pixels of the border colour and of
// the paint colour.
void FloodFill(int x, int y, int paint, int border);

// Screen-region save (direction 0) and restore (nonzero) through the latches. Only bytes on
// the visible page and save bytes between its end and the end of the plane are moved.
void GRegionCopy(int column, int y, int width, int height, int segment, int direction);

}  // namespace gfx
