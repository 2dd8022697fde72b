#include "hw/vga.h"

#include <algorithm>

namespace hw {

Vga::Vga() : planes_(kPlaneBytes, 0) {
  Reset();
}

void Vga::Reset() {
  std::fill(planes_.begin(), planes_.end(), 0u);
  ++changes_;
  ResetRegisters();
}

void Vga::ResetRegisters() {
  latch_ = 0;
  sequencer_ = {0x03, 0x01, 0x0F, 0x00, 0x06};
  graphics_ = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x0F, 0xFF};
  sequencer_index_ = 0;
  graphics_index_ = 0;
  Derive();
}

void Vga::SetSequencer(uint8_t index, uint8_t value) {
  if (index >= kSequencerCount) return;
  sequencer_[index] = value;
  Derive();
}

void Vga::SetGraphics(uint8_t index, uint8_t value) {
  if (index >= kGraphicsCount) return;
  graphics_[index] = value;
  Derive();
}

uint8_t Vga::Sequencer(uint8_t index) const {
  return index < kSequencerCount ? sequencer_[index] : 0xFF;
}

uint8_t Vga::Graphics(uint8_t index) const {
  return index < kGraphicsCount ? graphics_[index] : 0xFF;
}

uint32_t Vga::Rgb(int colour) const {
  const DacEntry e = dac_[palette_[colour & 15]];
  auto eight = [](uint8_t v) { return static_cast<uint32_t>(4 * v + v / 16); };
  return eight(e.r) << 16 | eight(e.g) << 8 | eight(e.b);
}

void Vga::Derive() {
  const uint8_t mode = graphics_[5];
  write_mode_ = mode & 3;
  read_colour_compare_ = (mode & 0x08) != 0;
  read_shift_ = static_cast<uint8_t>(8 * (graphics_[4] & 3));
  function_ = (graphics_[3] >> 3) & 3;
  rotate_count_ = graphics_[3] & 7;
  set_reset_fill_ = kNibbleFill[graphics_[0] & 15];
  enable_fill_ = kNibbleFill[graphics_[1] & 15];
  set_reset_enabled_fill_ = set_reset_fill_ & enable_fill_;
  compare_fill_ = kNibbleFill[graphics_[2] & 15];
  dont_care_fill_ = kNibbleFill[graphics_[7] & 15];
  bit_mask_fill_ = Fill(graphics_[8]);
  map_mask_fill_ = kNibbleFill[sequencer_[2] & 15];
}

}  // namespace hw
