// CPU registers as the BIOS and driver interrupts take and return them.
#pragma once
#include <cstdint>

namespace hw {

struct Regs {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, es = 0;
};

constexpr uint8_t Lo(uint16_t word) {
  return static_cast<uint8_t>(word & 0xFF);
}
constexpr uint8_t Hi(uint16_t word) {
  return static_cast<uint8_t>(word >> 8);
}
constexpr uint16_t Word(uint8_t hi, uint8_t lo) {
  return static_cast<uint16_t>(hi << 8 | lo);
}
constexpr void SetLo(uint16_t& word, uint8_t lo) {
  word = Word(Hi(word), lo);
}
constexpr void SetHi(uint16_t& word, uint8_t hi) {
  word = Word(hi, Lo(word));
}

}  // namespace hw
