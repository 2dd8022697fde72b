/*
 * Keeps the raw sequencer and graphics register values and rebuilds from them the masks, shifts
 * and modes that the inline reads and writes use. A setter or reset therefore stores first and
 * calls Derive() last. Both resets leave the palette and DAC alone.
 */
#include "hw/vga.h"

#include <algorithm>

namespace hw {

Vga::Vga() {
  Reset();
}

void Vga::Reset() {
  // Filling planes that are still zero would touch their unused pages for nothing.
  if (!planes_zero_) std::fill(planes_.begin(), planes_.end(), 0u);
  planes_zero_ = true;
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
  // Repeats the top two of the six bits at the bottom, so 63 becomes 252 + 3 = 255.
  auto eight = [](uint8_t v) { return static_cast<uint32_t>(4 * v + v / 16); };
  return eight(e.r) << 16 | eight(e.g) << 8 | eight(e.b);
}

void Vga::Derive() {
  for (uint8_t index = 0; index < kGraphicsCount; ++index) DeriveGraphics(index, graphics_[index]);
  map_mask_fill_ = kNibbleFill[sequencer_[kMapMask] & 15];
}

}  // namespace hw
