// The BIOS keyboard buffer and the shift flags.
#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "hw/key_codes.h"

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

}  // namespace hw
