// The EGA/VGA graphics memory and the registers that shape its reads and writes.
//
// The four 64 KB planes are kept as one 32-bit word per offset (plane p in bits 8p..8p+7), so
// the latches, the map mask and the logical operations act on all planes in one step.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "hw/zeroed.h"

namespace hw {

// ---- Ports and register indices --------------------------------------------------------------
inline constexpr uint16_t kSequencerIndexPort = 0x3C4;
inline constexpr uint16_t kSequencerDataPort = 0x3C5;
inline constexpr uint16_t kGraphicsIndexPort = 0x3CE;
inline constexpr uint16_t kGraphicsDataPort = 0x3CF;

// Sequencer
inline constexpr uint8_t kMapMask = 0x02;
// Graphics controller
inline constexpr uint8_t kSetReset = 0x00;
inline constexpr uint8_t kEnableSetReset = 0x01;
inline constexpr uint8_t kColourCompare = 0x02;
inline constexpr uint8_t kDataRotate = 0x03;
inline constexpr uint8_t kReadMapSelect = 0x04;
inline constexpr uint8_t kGraphicsMode = 0x05;
inline constexpr uint8_t kMiscellaneous = 0x06;
inline constexpr uint8_t kColourDontCare = 0x07;
inline constexpr uint8_t kBitMask = 0x08;

struct DacEntry {
  uint8_t r = 0, g = 0, b = 0;  // 6-bit components
};

namespace vga_detail {
// Bit p of a nibble set -> plane p's byte all ones.
constexpr std::array<uint32_t, 16> NibbleFill() {
  std::array<uint32_t, 16> table{};
  for (int n = 0; n < 16; ++n) {
    for (int p = 0; p < 4; ++p) {
      if (n & (1 << p)) table[n] |= 0xFFu << (8 * p);
    }
  }
  return table;
}
}  // namespace vga_detail

class Vga {
 public:
  static constexpr int kPlaneBytes = 0x10000;
  static constexpr int kSequencerCount = 5;
  static constexpr int kGraphicsCount = 9;

  Vga();

  // ---- The CPU's view of A000h ----
  // Every read loads the latches, as the hardware does; a write that copies the latches
  // (write mode 1) relies on it.
  uint8_t ReadByte(uint16_t offset) {
    latch_ = planes_[offset];
    if (!read_colour_compare_) return static_cast<uint8_t>(latch_ >> read_shift_);
    return CompareByte();
  }

  void WriteByte(uint16_t offset, uint8_t value) {
    uint32_t& cell = planes_[offset];
    cell = (cell & ~map_mask_fill_) | (WriteData(value) & map_mask_fill_);
    PlanesWritten();
  }
  // `count` writes of `value` at offset, offset + 1, ... (wrapping at 64 KB). What a write
  // stores depends only on the value, the registers and the latches, none of which a write
  // changes, so it is worked out once.
  void WriteRun(uint16_t offset, uint8_t value, int count) {
    const uint32_t keep = ~map_mask_fill_;
    const uint32_t data = WriteData(value) & map_mask_fill_;
    for (int i = 0; i < count; ++i) {
      uint32_t& cell = planes_[static_cast<uint16_t>(offset + i)];
      cell = (cell & keep) | data;
    }
    PlanesWritten();
  }
  // Writes of values[0], values[1], ... at offset, offset + 1, ..., none past the 64 KB.
  void WriteBlock(uint16_t offset, const uint8_t* values, int count) {
    const uint32_t keep = ~map_mask_fill_;
    uint32_t* cells = planes_.data() + offset;
    if (write_mode_ == 0 && rotate_count_ == 0 && function_ == 0 && enable_fill_ == 0 &&
        bit_mask_fill_ == 0xFFFFFFFFu) {
      // The value itself into every plane the map mask enables.
      for (int i = 0; i < count; ++i)
        cells[i] = (cells[i] & keep) | (Fill(values[i]) & map_mask_fill_);
    } else {
      for (int i = 0; i < count; ++i)
        cells[i] = (cells[i] & keep) | (WriteData(values[i]) & map_mask_fill_);
    }
    PlanesWritten();
  }
  // What the reads of `offset` through read map select 0, 1, 2 and 3 return (plane p's read
  // in bits 8p..8p+7), in one step: the graphics index, the read map select (3) and the
  // latches are left as that sequence of port writes and reads leaves them.
  uint32_t ReadFourPlanes(uint16_t offset) {
    graphics_index_ = kReadMapSelect;
    graphics_[kReadMapSelect] = 3;
    read_shift_ = 24;
    latch_ = planes_[offset];
    if (!read_colour_compare_) return latch_;
    return Fill(CompareByte());
  }

  // ---- Registers (sequencer 3C4h/3C5h, graphics controller 3CEh/3CFh) ----
  void SetSequencerIndex(uint8_t index) { sequencer_index_ = index; }
  void SetGraphicsIndex(uint8_t index) { graphics_index_ = index; }
  uint8_t sequencer_index() const { return sequencer_index_; }
  uint8_t graphics_index() const { return graphics_index_; }
  // The port writes update only what their register derives, so that the pixel loops that
  // switch registers for every byte stay cheap.
  void WriteSequencer(uint8_t value) {
    const uint8_t index = sequencer_index_;
    if (index >= kSequencerCount) return;
    sequencer_[index] = value;
    if (index == kMapMask) map_mask_fill_ = kNibbleFill[value & 15];
  }
  void WriteGraphics(uint8_t value) {
    const uint8_t index = graphics_index_;
    if (index >= kGraphicsCount) return;
    graphics_[index] = value;
    DeriveGraphics(index, value);
  }
  uint8_t ReadSequencer() const { return Sequencer(sequencer_index_); }
  uint8_t ReadGraphics() const { return Graphics(graphics_index_); }

  void SetSequencer(uint8_t index, uint8_t value);
  void SetGraphics(uint8_t index, uint8_t value);
  // Registers beyond the implemented ones read FFh.
  uint8_t Sequencer(uint8_t index) const;
  uint8_t Graphics(uint8_t index) const;

  // ---- Palette (attribute controller) and DAC ----
  void SetPalette(int index, uint8_t value) {
    palette_[index & 15] = value & 0x3F;
    ++changes_;
  }
  uint8_t palette(int index) const { return palette_[index & 15]; }
  void SetDac(int index, DacEntry entry) {
    dac_[index & 255] = {static_cast<uint8_t>(entry.r & 0x3F), static_cast<uint8_t>(entry.g & 0x3F),
                         static_cast<uint8_t>(entry.b & 0x3F)};
    ++changes_;
  }
  DacEntry dac(int index) const { return dac_[index & 255]; }
  // The 0x00RRGGBB the monitor shows for colour number `colour` (palette register -> DAC).
  uint32_t Rgb(int colour) const;

  // ---- Direct access for the BIOS, the renderer and tests ----
  uint8_t PlaneByte(int plane, uint16_t offset) const {
    return static_cast<uint8_t>(planes_[offset] >> (8 * (plane & 3)));
  }
  void SetPlaneByte(int plane, uint16_t offset, uint8_t value) {
    const int shift = 8 * (plane & 3);
    planes_[offset] = (planes_[offset] & ~(0xFFu << shift)) | (uint32_t{value} << shift);
    PlanesWritten();
  }
  // All four planes at `offset`, plane p in bits 8p..8p+7.
  uint32_t Planes(uint16_t offset) const { return planes_[offset]; }
  void SetPlanes(uint16_t offset, uint32_t value) {
    planes_[offset] = value;
    PlanesWritten();
  }
  uint32_t latches() const { return latch_; }
  void SetLatches(uint32_t value) { latch_ = value; }
  // Clears the planes and puts the registers in their state after a BIOS mode set.
  void Reset();
  // The registers only, for a mode set that keeps the memory.
  void ResetRegisters();
  // Counts the writes that can change what the monitor shows (planes, palette, DAC), so that
  // a front end can tell a changed picture without looking at it.
  uint64_t changes() const { return changes_; }

 private:
  void PlanesWritten() {
    ++changes_;
    planes_zero_ = false;
  }
  static constexpr uint32_t Fill(uint8_t byte) { return byte * 0x01010101u; }
  static constexpr std::array<uint32_t, 16> kNibbleFill = vga_detail::NibbleFill();

  // Read mode 1: the pixels of the latches that match the colour compare register.
  uint8_t CompareByte() const {
    const uint32_t differ = (latch_ ^ compare_fill_) & dont_care_fill_;
    return static_cast<uint8_t>(~(differ | differ >> 8 | differ >> 16 | differ >> 24));
  }
  // The four plane bytes a CPU write of `value` produces, before the map mask selects planes.
  uint32_t WriteData(uint8_t value) const {
    uint32_t data;
    uint32_t mask = bit_mask_fill_;
    switch (write_mode_) {
      case 0: {
        const uint32_t rotated = Fill(Rotate(value));
        data = Combine((rotated & ~enable_fill_) | set_reset_enabled_fill_);
        break;
      }
      case 1:
        return latch_;
      case 2:
        data = Combine(kNibbleFill[value & 0x0F]);
        break;
      default:  // 3: set/reset through a mask of the rotated byte
        data = Combine(set_reset_fill_);
        mask &= Fill(Rotate(value));
        break;
    }
    return (data & mask) | (latch_ & ~mask);
  }
  uint8_t Rotate(uint8_t value) const {
    return static_cast<uint8_t>((value >> rotate_count_) | (value << ((8 - rotate_count_) & 7)));
  }
  // The data rotate register's logical function with the latches.
  uint32_t Combine(uint32_t data) const {
    switch (function_) {
      case 1:
        return data & latch_;
      case 2:
        return data | latch_;
      case 3:
        return data ^ latch_;
      default:
        return data;
    }
  }
  // Everything derived from all the registers, after a change that bypassed the ports.
  void Derive();
  // What graphics register `index` derives, for that register alone.
  void DeriveGraphics(uint8_t index, uint8_t value) {
    switch (index) {
      case kSetReset:
        set_reset_fill_ = kNibbleFill[value & 15];
        set_reset_enabled_fill_ = set_reset_fill_ & enable_fill_;
        break;
      case kEnableSetReset:
        enable_fill_ = kNibbleFill[value & 15];
        set_reset_enabled_fill_ = set_reset_fill_ & enable_fill_;
        break;
      case kColourCompare:
        compare_fill_ = kNibbleFill[value & 15];
        break;
      case kDataRotate:
        function_ = (value >> 3) & 3;
        rotate_count_ = value & 7;
        break;
      case kReadMapSelect:
        read_shift_ = static_cast<uint8_t>(8 * (value & 3));
        break;
      case kGraphicsMode:
        write_mode_ = value & 3;
        read_colour_compare_ = (value & 0x08) != 0;
        break;
      case kColourDontCare:
        dont_care_fill_ = kNibbleFill[value & 15];
        break;
      case kBitMask:
        bit_mask_fill_ = Fill(value);
        break;
      default:
        break;
    }
  }

  Zeroed<uint32_t> planes_{kPlaneBytes};
  bool planes_zero_ = true;  // nothing written since they were cleared
  uint32_t latch_ = 0;
  std::array<uint8_t, kSequencerCount> sequencer_{};
  std::array<uint8_t, kGraphicsCount> graphics_{};
  uint8_t sequencer_index_ = 0;
  uint8_t graphics_index_ = 0;
  std::array<uint8_t, 16> palette_{};
  std::array<DacEntry, 256> dac_{};

  // Derived from the registers whenever one is written.
  uint8_t write_mode_ = 0;
  uint8_t function_ = 0;
  uint8_t rotate_count_ = 0;
  uint8_t read_shift_ = 0;
  bool read_colour_compare_ = false;
  uint32_t set_reset_fill_ = 0;
  uint32_t enable_fill_ = 0;
  uint32_t set_reset_enabled_fill_ = 0;
  uint32_t bit_mask_fill_ = 0xFFFFFFFFu;
  uint32_t map_mask_fill_ = 0xFFFFFFFFu;
  uint32_t compare_fill_ = 0;
  uint32_t dont_care_fill_ = 0;
  uint64_t changes_ = 0;
};

}  // namespace hw
