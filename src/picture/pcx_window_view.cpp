/*
 * Shows an 80-byte-wide window onto a picture and redraws it as the arrow keys move it. The first
 * draw decodes at once, so the caller must leave the file open; each later draw opens it again
 * first, and a failed reopening ends the program. Move changes only the window's corner, and Draw
 * turns that corner into the decoder's bounds.
 */
#include "picture/pcx_window_view.h"

#include <algorithm>

#include "gfx/screen.h"
#include "picture/pcx_decoders.h"
#include "picture/program_end.h"
#include "ui/input_codes.h"

namespace picture {
namespace {

constexpr int kLineStep = 350;
constexpr int kColumnStep = 60;
constexpr int kWindowColumns = 80;

struct Window {
  int column = 1;  // first byte column, 1-based
  int line = 0;    // first picture line
};

// Moves the window for an extended key; false for keys that do not move it.
bool Move(Window& w, int scan, int bytes_per_line, int ymax, int last_screen_line) {
  switch (scan) {
    case hw::scan::kUp:
      w.line = w.line > kLineStep - 1 ? w.line - kLineStep : 0;
      return true;
    case hw::scan::kLeft:
      w.column = w.column > kColumnStep ? w.column - kColumnStep : 1;
      return true;
    case hw::scan::kRight:
      // A full step is taken only while the window stays inside the line; otherwise it ends on the
      // last byte. With 100 bytes per line, column 1 goes to 21 and shows 21 to 100. Lines under
      // 80 bytes would give a column below 1, hence the clamp.
      w.column = w.column < bytes_per_line - 140 ? w.column + kColumnStep
                                                 : bytes_per_line - (kWindowColumns - 1);
      w.column = std::max(w.column, 1);
      return true;
    case hw::scan::kDown:
      w.line = last_screen_line + w.line + kLineStep < ymax ? w.line + kLineStep
                                                            : ymax - last_screen_line;
      w.line = std::max(w.line, 0);
      return true;
    default:
      return false;
  }
}

void Draw(const Window& w, int last_screen_line) {
  DecodePcxWindow(0, w.column, w.line, w.column + kWindowColumns - 1, last_screen_line + w.line);
}

}  // namespace

void ShowPcxWindowView(const std::string& name, std::string& header, int last_screen_line) {
  const PcxDecoder& d = Decoder();
  const int bytes_per_line = d.bytes_per_line;
  const int ymax = d.ymax;
  Window w;
  Draw(w, last_screen_line);
  for (;;) {
    const std::string key = gfx::InKey();
    if (key.size() == 1 && key[0] == hw::ascii::kEscape) return;
    if (key.size() != 2) continue;
    if (!Move(w, static_cast<uint8_t>(key[1]), bytes_per_line, ymax, last_screen_line)) continue;
    if (OpenPcx(name, header) == 0) EndProgram();
    Draw(w, last_screen_line);
  }
}

}  // namespace picture
