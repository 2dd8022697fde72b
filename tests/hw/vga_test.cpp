#include "hw/vga.h"

#include <gtest/gtest.h>

#include "hw/pc.h"
#include "support/test_host.h"

namespace {

using hw::Vga;

// One byte write through the graphics controller: registers, latches and the byte before,
// the four plane bytes after (plane p in bits 8p..8p+7).
struct WriteCase {
  const char* name;
  uint8_t write_mode;
  uint8_t data_rotate;  // function select in bits 3..4, rotate count in bits 0..2
  uint8_t bit_mask;
  uint8_t map_mask;
  uint8_t set_reset;
  uint8_t enable_set_reset;
  uint32_t latches;
  uint32_t before;
  uint8_t byte;
  uint32_t after;
};

const WriteCase kWriteCases[] = {
    {"ReplaceAllPlanes", 0, 0x00, 0xFF, 0x0F, 0, 0, 0, 0x11223344, 0xA5, 0xA5A5A5A5},
    {"MapMaskKeepsOtherPlanes", 0, 0x00, 0xFF, 0x05, 0, 0, 0, 0x11223344, 0xFF, 0x11FF33FF},
    {"BitMaskTakesLatchesElsewhere", 0, 0x00, 0x0F, 0x0F, 0, 0, 0x12345678, 0, 0xFF, 0x1F3F5F7F},
    {"BitMaskZeroCopiesLatches", 0, 0x00, 0x00, 0x0F, 0, 0, 0x11223344, 0, 0xFF, 0x11223344},
    {"SetResetAllPlanes", 0, 0x00, 0xFF, 0x0F, 0x05, 0x0F, 0, 0, 0x00, 0x00FF00FF},
    {"SetResetSomePlanes", 0, 0x00, 0xFF, 0x0F, 0x01, 0x03, 0, 0, 0xC3, 0xC3C300FF},
    {"XorWithSetReset", 0, 0x18, 0xFF, 0x0F, 0x03, 0x0F, 0x0F0F0F0F, 0, 0x00, 0x0F0FF0F0},
    {"AndWithLatches", 0, 0x08, 0xFF, 0x0F, 0, 0, 0xFF00F00F, 0, 0x3C, 0x3C00300C},
    {"OrWithLatches", 0, 0x10, 0xFF, 0x0F, 0, 0, 0x00102040, 0, 0x81, 0x8191A1C1},
    {"XorMaskedLeavesLatchBits", 0, 0x18, 0x0F, 0x0F, 0, 0, 0xFFFFFFFF, 0, 0xFF, 0xF0F0F0F0},
    {"RotateByOne", 0, 0x01, 0xFF, 0x0F, 0, 0, 0, 0, 0x01, 0x80808080},
    {"RotateByThree", 0, 0x03, 0xFF, 0x0F, 0, 0, 0, 0, 0x0F, 0xE1E1E1E1},
    {"Mode2ColourUnderMask", 2, 0x00, 0x81, 0x0F, 0, 0, 0, 0, 0x0A, 0x81008100},
    {"Mode2KeepsLatchesOutsideMask", 2, 0x00, 0xF0, 0x0F, 0, 0, 0x0F0F0F0F, 0, 0x05, 0x0FFF0FFF},
    {"Mode2IgnoresHighNibble", 2, 0x00, 0xFF, 0x0F, 0, 0, 0, 0, 0xF1, 0x000000FF},
    {"Mode2Xor", 2, 0x18, 0xFF, 0x0F, 0, 0, 0x12345678, 0, 0x0F, 0xEDCBA987},
    {"Mode2IgnoresSetReset", 2, 0x00, 0xFF, 0x0F, 0x0F, 0x0F, 0, 0, 0x02, 0x0000FF00},
    {"Mode1CopiesLatches", 1, 0x18, 0x00, 0x0F, 0x0F, 0x0F, 0xDEADBEEF, 0, 0x00, 0xDEADBEEF},
    {"Mode1UnderMapMask", 1, 0x00, 0xFF, 0x01, 0, 0, 0xDEADBEEF, 0x11223344, 0x00, 0x112233EF},
    {"Mode3SetResetThroughByte", 3, 0x00, 0xFF, 0x0F, 0x06, 0x00, 0, 0, 0xF0, 0x00F0F000},
    {"Mode3ByteAndBitMask", 3, 0x00, 0x3C, 0x0F, 0x0F, 0x00, 0, 0, 0xF0, 0x30303030},
};

class VgaWrite : public testing::TestWithParam<WriteCase> {
 protected:
  // `cells` written from 0x1234 on, each holding c.before first; the cells around them 0.
  static void ExpectWritten(const Vga& vga, const WriteCase& c, uint16_t cells = 1) {
    for (uint16_t i = 0; i < cells; ++i) {
      EXPECT_EQ(vga.Planes(0x1234 + i), c.after) << std::hex << vga.Planes(0x1234 + i);
    }
    EXPECT_EQ(vga.Planes(0x1233), 0u);
    EXPECT_EQ(vga.Planes(0x1234 + cells), 0u);
  }
  // The registers written through the ports, as the program does, and the cells before the
  // writes.
  static Vga& ThroughThePorts(hw::Pc& pc, const WriteCase& c, uint16_t cells) {
    pc.OutW(hw::kGraphicsIndexPort, hw::Word(c.write_mode, hw::kGraphicsMode));
    pc.OutW(hw::kGraphicsIndexPort, hw::Word(c.data_rotate, hw::kDataRotate));
    pc.OutW(hw::kGraphicsIndexPort, hw::Word(c.bit_mask, hw::kBitMask));
    pc.OutW(hw::kGraphicsIndexPort, hw::Word(c.set_reset, hw::kSetReset));
    pc.OutW(hw::kGraphicsIndexPort, hw::Word(c.enable_set_reset, hw::kEnableSetReset));
    pc.OutW(hw::kSequencerIndexPort, hw::Word(c.map_mask, hw::kMapMask));
    Vga& vga = pc.vga();
    for (uint16_t i = 0; i < cells + 2; ++i) vga.SetPlanes(0x1233 + i, 0);
    for (uint16_t i = 0; i < cells; ++i) vga.SetPlanes(0x1234 + i, c.before);
    vga.SetLatches(c.latches);
    return vga;
  }
};

// The registers set directly, as the BIOS does.
TEST_P(VgaWrite, PlaneBytes) {
  const WriteCase& c = GetParam();
  Vga vga;
  vga.SetGraphics(hw::kGraphicsMode, c.write_mode);
  vga.SetGraphics(hw::kDataRotate, c.data_rotate);
  vga.SetGraphics(hw::kBitMask, c.bit_mask);
  vga.SetGraphics(hw::kSetReset, c.set_reset);
  vga.SetGraphics(hw::kEnableSetReset, c.enable_set_reset);
  vga.SetSequencer(hw::kMapMask, c.map_mask);
  vga.SetPlanes(0x1234, c.before);
  vga.SetLatches(c.latches);
  vga.WriteByte(0x1234, c.byte);
  ExpectWritten(vga, c);
}

// The same registers written through the ports: each write derives only what its own register
// changes.
TEST_P(VgaWrite, PlaneBytesThroughThePorts) {
  const WriteCase& c = GetParam();
  test::TestMachine machine;
  Vga& vga = ThroughThePorts(machine.pc, c, 1);
  machine.pc.Poke(hw::kVideoSegment, 0x1234, c.byte);
  ExpectWritten(vga, c);
}

// A block of writes has the effect of its writes one by one, whatever the registers say.
TEST_P(VgaWrite, PlaneBytesAsABlock) {
  const WriteCase& c = GetParam();
  test::TestMachine machine;
  Vga& vga = ThroughThePorts(machine.pc, c, 2);
  const uint8_t bytes[] = {c.byte, c.byte};
  machine.pc.PokeBlock(hw::kVideoSegment, 0x1234, bytes, 2);
  ExpectWritten(vga, c, 2);
}

INSTANTIATE_TEST_SUITE_P(Table, VgaWrite, testing::ValuesIn(kWriteCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Vga, EveryReadLoadsTheLatchesAndMode1CopiesThem) {
  Vga vga;
  vga.SetPlanes(100, 0x11223344);
  vga.SetPlanes(7, 0xCAFEF00D);
  vga.SetGraphics(hw::kGraphicsMode, 0x01);
  EXPECT_EQ(vga.ReadByte(100), 0x44);  // read map select 0: plane 0
  vga.WriteByte(200, 0x00);
  vga.ReadByte(7);
  vga.WriteByte(201, 0xFF);
  EXPECT_EQ(vga.Planes(200), 0x11223344u);
  EXPECT_EQ(vga.Planes(201), 0xCAFEF00Du);
}

TEST(Vga, ReadMapSelectPicksThePlane) {
  Vga vga;
  vga.SetPlanes(5, 0x44332211);
  for (uint8_t plane = 0; plane < 4; ++plane) {
    vga.SetGraphics(hw::kReadMapSelect, plane);
    EXPECT_EQ(vga.ReadByte(5), 0x11 * (plane + 1));
  }
}

TEST(Vga, ColourCompareMarksPixelsOfTheColour) {
  Vga vga;
  // Pixels 7..0 of the byte: colours 5, 5, 4, 1, 0, 5, 13, 15 (plane p = colour bit p).
  vga.SetPlanes(0, (0x03u << 24) | (0xE7u << 16) | (0x01u << 8) | 0xD7u);
  vga.SetGraphics(hw::kGraphicsMode, 0x08);
  vga.SetGraphics(hw::kColourCompare, 0x05);
  vga.SetGraphics(hw::kColourDontCare, 0x0F);
  EXPECT_EQ(vga.ReadByte(0), 0xC4);            // the three pixels of colour 5
  vga.SetGraphics(hw::kColourDontCare, 0x07);  // plane 3 ignored: 13 matches too
  EXPECT_EQ(vga.ReadByte(0), 0xC6);
  vga.SetGraphics(hw::kColourDontCare, 0x00);
  EXPECT_EQ(vga.ReadByte(0), 0xFF);
}

TEST(Vga, RegistersReadBackAndUnknownOnesReadFF) {
  Vga vga;
  vga.SetGraphics(hw::kBitMask, 0x3C);
  vga.SetSequencer(hw::kMapMask, 0x09);
  EXPECT_EQ(vga.Graphics(hw::kBitMask), 0x3C);
  EXPECT_EQ(vga.Sequencer(hw::kMapMask), 0x09);
  EXPECT_EQ(vga.Graphics(0x20), 0xFF);
  vga.SetGraphics(0x20, 0x00);  // ignored
  EXPECT_EQ(vga.Graphics(hw::kBitMask), 0x3C);
}

TEST(Vga, RgbGoesThroughPaletteAndDac) {
  Vga vga;
  vga.SetPalette(3, 0x21);
  vga.SetDac(0x21, {63, 32, 1});
  EXPECT_EQ(vga.Rgb(3), 0xFF8204u);  // 4v + v/16: 63 -> 255, 32 -> 130, 1 -> 4
}

}  // namespace
