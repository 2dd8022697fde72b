// The input dialogs: the empty field and the dialog step that runs the editor until the user
// ends the field, handing back its text in capitals.
#include <algorithm>
#include <string>

#include "gfx/gfx.h"
#include "gfx/screen.h"
#include "ui/geditor.h"

namespace ui {
namespace {

constexpr int kCellWidth = 8;
constexpr int kCellRows = 16;

// Code page 437 small letters with a capital in the code page; the others (ß, à, è, ...)
// have none and stay.
constexpr unsigned char kNationalSmall[] = {0x84, 0x94, 0x81, 0x82, 0x86, 0x91, 0xA4, 0x87};
constexpr unsigned char kNationalCapital[] = {0x8E, 0x99, 0x9A, 0x90, 0x8F, 0x92, 0xA5, 0x80};

char Capital(char c) {
  const auto code = static_cast<unsigned char>(c);
  if (code >= 'a' && code <= 'z') return static_cast<char>(code - 'a' + 'A');
  for (size_t i = 0; i < sizeof kNationalSmall; ++i) {
    if (code == kNationalSmall[i]) return static_cast<char>(kNationalCapital[i]);
  }
  return c;
}

bool EndsInput(int key) {
  return key == kKeyEnter || key == kKeyEscape || key == kKeyUp;
}

}  // namespace

void InputFrame(int row, int column, int width, int height, int frame_colour) {
  const int left = (column - 1) * kCellWidth;
  const int top = (row - 1) * kCellRows;
  const int right = (column + width - 1) * kCellWidth;
  const int bottom = (row + height - 1) * kCellRows;
  gfx::GBox(left - 1, top - 1, right, bottom, frame_colour);
  gfx::GBox(left, top, right - 1, bottom - 1, hw::kWhite);
}

void InputField(std::string& text, int row, int column, int width, int& key) {
  text.resize(static_cast<size_t>(std::max(width, 0)), ' ');
  gfx::Locate(row, column);
  do {
    int position = 0;
    GEDITOR(text, column, key, position);
    for (char& c : text) c = Capital(c);
  } while (!EndsInput(key));
}

}  // namespace ui
