// The BIOS keyboard buffer and the shift flags.
#pragma once
#include <cstdint>
#include <deque>
#include <string>

namespace hw {

class Keyboard {
 public:
  // A keystroke as the BIOS stores it: ASCII code (0 for extended keys) and scan code.
  // False when the buffer is full and the key is lost (the caller sounds the bell).
  bool Push(uint8_t ascii, uint8_t scan);
  // Alt held or let go (bit 3 of the flag byte at 0040:0017).
  void SetAlt(bool down) { alt_down_ = down; }
  bool alt_down() const { return alt_down_; }
  // The key string of a read without waiting: "", one character, or "\0" + scan code.
  std::string TakeKeyString();
  bool empty() const { return buffer_.empty(); }
  void Clear() { buffer_.clear(); }

  // The buffer holds 15 keystrokes, as the BIOS's; further keys are lost with a bell.
  static constexpr size_t kCapacity = 15;

 private:
  struct Stroke {
    uint8_t ascii;
    uint8_t scan;
  };
  std::deque<Stroke> buffer_;
  bool alt_down_ = false;
};

// Scan codes of the keys a script or the window can deliver.
namespace scan {
inline constexpr uint8_t kEscape = 0x01, kBackspace = 0x0E, kTab = 0x0F, kEnter = 0x1C,
                         kSpace = 0x39, kF1 = 0x3B, kF10 = 0x44, kHome = 0x47, kUp = 0x48,
                         kPageUp = 0x49, kLeft = 0x4B, kRight = 0x4D, kEnd = 0x4F, kDown = 0x50,
                         kPageDown = 0x51, kInsert = 0x52, kDelete = 0x53;
// Alt with the digits 1..9, 0 gives 78h..81h; Alt with a letter gives the letter's scan code.
inline constexpr uint8_t kAltDigit1 = 0x78;
// The scan code of the key that types `c` on a US keyboard, with or without Shift: letters,
// digits, punctuation and the space bar (0 when no key types it).
uint8_t OfCharacter(char c);
}  // namespace scan

}  // namespace hw
