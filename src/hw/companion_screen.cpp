/*
 * Draws text screens for the companion programs by issuing interrupt 10h calls on the machine and
 * polling its keyboard. Colours come from filling an area first; text written afterwards keeps
 * them, so the fill has to precede the text.
 */
#include "hw/companion_screen.h"

#include <algorithm>

#include "hw/cp437.h"
#include "hw/pc.h"

namespace hw {

void CompanionScreen::Video(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
  Regs regs{ax, bx, cx, dx};
  pc_.Int10(regs);
}

void CompanionScreen::Fill(int top, int left, int bottom, int right, uint8_t attribute) {
  const auto byte = [](int value) { return static_cast<uint8_t>(value); };
  // A scroll by 0 lines blanks the whole window.
  Video(0x0600, Word(attribute, 0), Word(byte(top), byte(left)), Word(byte(bottom), byte(right)));
}

void CompanionScreen::Write(int row, int column, std::string_view utf8) {
  const std::string text = Cp437(utf8);
  Video(0x0200, 0, 0, Word(static_cast<uint8_t>(row), static_cast<uint8_t>(column)));
  // After conversion one byte is one cell, so column 75 leaves room for five. From column 80 on
  // the count is not positive and nothing is written.
  const int count = std::min<int>(static_cast<int>(text.size()), kColumns - column);
  for (int i = 0; i < count; ++i) {
    const auto c = static_cast<uint8_t>(text[static_cast<size_t>(i)]);
    // The teletype would wrap (and scroll) after the last column; 0Ah leaves the cursor there.
    if (column + i == kColumns - 1) {
      Video(Word(0x0A, c), 0, 1);
    } else {
      Video(Word(0x0E, c));
    }
  }
}

std::string CompanionScreen::WaitKey() {
  // An empty string means no key yet, so this polls until one arrives.
  for (;;) {
    std::string key = pc_.InKey();
    if (!key.empty()) return key;
  }
}

}  // namespace hw
