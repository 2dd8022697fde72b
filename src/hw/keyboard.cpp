/*
 * Queues keystrokes in order of arrival, hands them out as BASIC-style key strings, and finds the
 * scan code for a typed character by its place in a keyboard row.
 */
#include "hw/keyboard.h"

namespace hw {

bool Keyboard::Push(uint8_t ascii, uint8_t scan) {
  if (buffer_.size() >= kCapacity) return false;
  buffer_.push_back({ascii, scan});
  return true;
}

std::string Keyboard::TakeKeyString() {
  if (buffer_.empty()) return {};
  const Stroke stroke = buffer_.front();
  buffer_.pop_front();
  if (stroke.ascii != 0) return std::string(1, static_cast<char>(stroke.ascii));
  // Built by length because the first byte is NUL: the up arrow, scan code 48h, gives the bytes 00
  // 48.
  std::string key(2, '\0');
  key[1] = static_cast<char>(stroke.scan);
  return key;
}

namespace scan {

uint8_t OfCharacter(char c) {
  // Rows of the US keyboard as the BIOS numbers them: each row's keys have consecutive codes.
  struct Row {
    const char* keys;
    const char* shifted;
    uint8_t first;
  };
  static constexpr Row kRows[] = {
      {"1234567890-=", "!@#$%^&*()_+", 0x02},
      {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
      {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
      {"\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B},
  };
  if (c == ' ') return kSpace;
  for (const Row& row : kRows) {
    // Both strings of a row must line up: 'd' and 'D' at index 2 give 1Eh + 2 = 20h.
    for (uint8_t i = 0; row.keys[i] != '\0'; ++i) {
      if (row.keys[i] == c || row.shifted[i] == c) return static_cast<uint8_t>(row.first + i);
    }
  }
  return 0;
}

}  // namespace scan
}  // namespace hw
