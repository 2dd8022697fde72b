/*
 * Checks the emulated video BIOS by calling interrupt 10h as a program would and then looking at
 * registers, memory, palette and cursor. Call packs the registers, runs the interrupt and hands
 * back the changed set, so a query and its answer fit in one expression. The tests go from adapter
 * detection through mode sets and palette functions to character output, and they build new
 * machines so that no mode or cursor carries over from another test. The tests of logged text go
 * through TextLogOf, which has to close the log before it reads the file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "hw/font.h"
#include "hw/mouse_driver.h"
#include "hw/pc.h"
#include "hw/text_log.h"
#include "support/test_host.h"

namespace {

using hw::Adapter;
using hw::Regs;

hw::PcConfig ConfigFor(Adapter adapter, bool mouse = true) {
  hw::PcConfig config = test::TestMachine::DefaultConfig();
  config.adapter = adapter;
  config.mouse_driver = mouse;
  return config;
}

// The registers go in by value and come back as a copy, so the caller reads results from the
// return value; its own arguments stay as they were.
Regs Call(hw::Pc& pc, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  Regs regs{ax, bx, cx, dx};
  pc.Int10(regs);
  return regs;
}

// The program's adapter detection, step by step as it probes, so that each adapter's answers
// are checked the way they are used.
unsigned DetectFlags(hw::Pc& pc) {
  unsigned flags = 0;
  // Bit 7 of the monochrome status port changes while a Hercules card scans its picture. The first
  // sample may be either level, so the loop waits for a difference and not for a fixed value.
  // Without such a card all 32768 reads agree and the flag stays clear.
  const uint8_t first = pc.In(hw::kMonoCrtStatusPort) & 0x80;
  for (int i = 0; i < 32768; ++i) {
    if ((pc.In(hw::kMonoCrtStatusPort) & 0x80) != first) {
      flags |= 0x01;
      break;
    }
  }
  // The low byte of the CRT controller port tells the two apart: 3B4h on a monochrome adapter,
  // 3D4h on a colour one.
  const bool mono_crt = pc.Peek(hw::kBiosDataSegment, hw::kBiosCrtPort) == 0xB4;
  Regs vga = Call(pc, 0x1A00);
  // A BIOS that knows function 1Ah answers with 1Ah in AL. BL then names the active display, 07h
  // for VGA with a monochrome monitor and 08h with a colour one. Other codes, such as those of an
  // MCGA, fall through to the checks below.
  if (hw::Lo(vga.ax) == 0x1A) {
    if (hw::Lo(vga.bx) == 0x07) return flags | (mono_crt ? 0x10 : 0x200);
    if (hw::Lo(vga.bx) == 0x08) return flags | (mono_crt ? 0x10 : 0x20);
  }
  Regs ega = Call(pc, 0x1200, 0x0010);
  // BL goes in as 10h, and an EGA BIOS replaces it with its memory size, 0 to 3. An unchanged 10h
  // therefore means that no EGA answered.
  if (hw::Lo(ega.bx) != 0x10) {
    const bool colour = hw::Hi(ega.bx) == 0;
    // With bits 1 and 2 of CL both set, a colour adapter returns 0x100, while a monochrome one
    // leaves this block and goes on to the test below.
    if ((hw::Lo(ega.cx) & 0x06) == 0x06) {
      if (colour) return flags | 0x100;
    } else {
      return flags | (colour ? 0x08 : 0x04);
    }
  }
  // Hercules and the machine without an adapter end here, with 0x01 and 0x00: both have CRT port
  // 3B4h, so the CGA answer below is out of their reach.
  if (mono_crt) return flags;
  // What is left has a colour port and no EGA answer. AL = 0 means function 1Ah is unknown, which
  // marks a CGA; otherwise BL separates 0x40 from 0x80.
  Regs again = Call(pc, 0x1A00);
  if (hw::Lo(again.ax) == 0x00) return flags | 0x02;
  return flags | (hw::Lo(again.bx) == 0x0B ? 0x40 : 0x80);
}

// One adapter with the answers it must give: the flags of DetectFlags, the CRT port in the BIOS
// data area, and whether the Hercules driver replies to function EFh.
struct ProbeCase {
  const char* name;
  Adapter adapter;
  unsigned flags;
  uint16_t crt_port;
  bool hercules_driver;
};

const ProbeCase kProbeCases[] = {
    {"vga", Adapter::kVga, 0x20, 0x3D4, false},
    {"vga_mono", Adapter::kVgaMono, 0x10, 0x3B4, false},
    {"ega", Adapter::kEga, 0x08, 0x3D4, false},
    {"ega_mono", Adapter::kEgaMono, 0x04, 0x3B4, false},
    {"cga", Adapter::kCga, 0x02, 0x3D4, false},
    {"hercules", Adapter::kHercules, 0x01, 0x3B4, false},
    {"hercules_driver", Adapter::kHerculesDriver, 0x01, 0x3B4, true},
    {"mcga", Adapter::kMcga, 0x80, 0x3D4, false},
    {"none", Adapter::kNone, 0x00, 0x3B4, false},
};

// The parameterised cases run as suite Adapters/Probe, apart from the plain Probe tests further
// down.
class Probe : public testing::TestWithParam<ProbeCase> {};

TEST_P(Probe, DetectionSeesTheAdapter) {
  const ProbeCase& c = GetParam();
  test::TestMachine m(ConfigFor(c.adapter));
  EXPECT_EQ(DetectFlags(m.pc), c.flags);
  EXPECT_EQ(m.pc.PeekW(hw::kBiosDataSegment, hw::kBiosCrtPort), c.crt_port);
  // DL goes in as FFh. If it comes back unchanged, nobody handled the call; a different value
  // shows that the driver is resident.
  const Regs query = Call(m.pc, 0xEF00, 0, 0, 0x00FF);
  EXPECT_EQ(hw::Lo(query.dx) != 0xFF, c.hercules_driver);
}

// The names become part of the test names, where googletest accepts letters, digits and
// underscores but no hyphen; hence "vga_mono" here and "vga-mono" in AdapterFromName.
INSTANTIATE_TEST_SUITE_P(Adapters, Probe, testing::ValuesIn(kProbeCases),
                         [](const auto& test) { return std::string(test.param.name); });

// A program finds out about the mouse driver by looking for a zero vector before it calls the
// interrupt, so the vector must stay zero without a driver.
TEST(Probe, MouseVectorOnlyWithADriver) {
  test::TestMachine with(ConfigFor(Adapter::kVga, true));
  test::TestMachine without(ConfigFor(Adapter::kVga, false));
  EXPECT_NE(with.pc.PeekW(0, hw::kMouseVectorOffset), 0);
  EXPECT_EQ(without.pc.PeekW(0, hw::kMouseVectorOffset), 0);
}

// Names match in lower case and in full; anything else gives nullopt and not a default adapter.
TEST(Probe, AdapterNames) {
  EXPECT_EQ(hw::AdapterFromName("vga"), Adapter::kVga);
  EXPECT_EQ(hw::AdapterFromName("vga-mono"), Adapter::kVgaMono);
  EXPECT_EQ(hw::AdapterFromName("ega-mono"), Adapter::kEgaMono);
  EXPECT_EQ(hw::AdapterFromName("hercules-driver"), Adapter::kHerculesDriver);
  EXPECT_EQ(hw::AdapterFromName("mcga"), Adapter::kMcga);
  EXPECT_EQ(hw::AdapterFromName("none"), Adapter::kNone);
  EXPECT_EQ(hw::AdapterFromName("VGA"), std::nullopt);
  EXPECT_EQ(hw::AdapterFromName("svga"), std::nullopt);
}

// ---- Mode sets ----------------------------------------------------------------------------

struct ModeCase {
  Adapter adapter;
  const char* accepted;  // the modes 03h, 04h, 06h, 0Fh, 10h, 11h, 12h: 'y' or 'n' each
};

TEST(ModeSet, EachAdapterOffersItsModes) {
  // The order must match the letters of `accepted`, because index i picks from both.
  const uint8_t modes[] = {0x03, 0x04, 0x06, 0x0F, 0x10, 0x11, 0x12};
  const ModeCase cases[] = {
      {Adapter::kVga, "yyyyyyy"},      {Adapter::kVgaMono, "yyyyyyy"},
      {Adapter::kEga, "yyyyynn"},      {Adapter::kEgaMono, "yyyyynn"},
      {Adapter::kCga, "yyynnnn"},      {Adapter::kMcga, "yyynnyn"},
      {Adapter::kHercules, "ynnnnnn"}, {Adapter::kHerculesDriver, "ynnnnnn"},
      {Adapter::kNone, "ynnnnnn"},
  };
  for (const ModeCase& c : cases) {
    for (int i = 0; i < 7; ++i) {
      // A refused set keeps the previous mode, so a machine shared between turns could still
      // report a mode that an earlier turn had set.
      test::TestMachine m(ConfigFor(c.adapter));
      Call(m.pc, hw::Word(0, modes[i]));
      const bool accepted = hw::Lo(Call(m.pc, 0x0F00).ax) == modes[i];
      EXPECT_EQ(accepted, c.accepted[i] == 'y')
          << "adapter " << static_cast<int>(c.adapter) << " mode " << int{modes[i]};
    }
  }
}

TEST(ModeSet, RefusedModeChangesNothing) {
  test::TestMachine m(ConfigFor(Adapter::kEga));
  Call(m.pc, 0x0010);
  // Marks in memory and in the palette show whether the refused mode 12h, which an EGA lacks,
  // touched anything before it was turned down.
  m.pc.vga().SetPlanes(10, 0x01020304);
  m.pc.vga().SetPalette(1, 0x22);
  Call(m.pc, 0x0012);
  const Regs mode = Call(m.pc, 0x0F00);
  EXPECT_EQ(hw::Lo(mode.ax), 0x10);
  EXPECT_EQ(hw::Hi(mode.ax), 80);
  EXPECT_EQ(m.pc.vga().Planes(10), 0x01020304u);
  EXPECT_EQ(m.pc.vga().palette(1), 0x22);
  // The character height belongs to mode 10h; an accepted mode 12h would have made it 16.
  EXPECT_EQ(m.pc.PeekW(hw::kBiosDataSegment, hw::kBiosCharHeight), 14);
}

TEST(ModeSet, ClearsMemoryResetsRegistersAndLoadsThePalette) {
  test::TestMachine m;
  hw::Pc& pc = m.pc;
  // The first mode set just gives the test something to disturb; the second one is under test.
  Call(pc, 0x0012);
  pc.vga().SetPlanes(0xFFFF, 0xFFFFFFFF);
  pc.Poke(hw::kCgaSegment, 0, 0x55);
  pc.vga().SetPalette(0, 0x3F);
  pc.vga().SetDac(0x3F, {1, 2, 3});
  // A word write puts the index in the low byte and the value in the high byte. This one sets
  // register 5 to 2, write mode 2, and the next limits writes to plane 0.
  pc.OutW(hw::kGraphicsIndexPort, 0x0205);
  pc.OutW(hw::kSequencerIndexPort, 0x0102);
  Call(pc, 0x0012);

  EXPECT_EQ(pc.vga().Planes(0xFFFF), 0u);
  EXPECT_EQ(pc.Peek(hw::kCgaSegment, 0), 0);
  EXPECT_EQ(pc.vga().Graphics(hw::kGraphicsMode), 0x00);
  EXPECT_EQ(pc.vga().Sequencer(hw::kMapMask), 0x0F);
  EXPECT_EQ(pc.vga().Graphics(hw::kBitMask), 0xFF);
  // The values are DAC indexes. Colour 6 goes to 14h, which makes it brown, and colours 8 to 15 go
  // to the bright block 38h to 3Fh.
  const uint8_t expected[16] = {0,    1,    2,    3,    4,    5,    0x14, 7,
                                0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(pc.vga().palette(i), expected[i]) << i;
  // DAC parts range from 0 to 63. Brown is 2Ah red with half as much green, 15h; a full 2Ah of
  // green would show dark yellow.
  const hw::DacEntry brown = pc.vga().dac(0x14);
  EXPECT_EQ((std::array<int, 3>{brown.r, brown.g, brown.b}), (std::array<int, 3>{0x2A, 0x15, 0}));
  const hw::DacEntry white = pc.vga().dac(0x3F);
  EXPECT_EQ((std::array<int, 3>{white.r, white.g, white.b}), (std::array<int, 3>{63, 63, 63}));
  const hw::DacEntry grey = pc.vga().dac(0x38);
  EXPECT_EQ((std::array<int, 3>{grey.r, grey.g, grey.b}), (std::array<int, 3>{0x15, 0x15, 0x15}));
}

TEST(ModeSet, BitSevenKeepsMemory) {
  test::TestMachine m;
  Call(m.pc, 0x0012);
  m.pc.vga().SetPlanes(3, 0x0F0F0F0F);
  // 92h is mode 12h with bit 7 set. The bit asks for memory to be kept and is not part of the mode
  // number that is reported afterwards.
  Call(m.pc, 0x0092);
  EXPECT_EQ(m.pc.vga().Planes(3), 0x0F0F0F0Fu);
  EXPECT_EQ(m.pc.video_mode(), 0x12);
}

TEST(ModeSet, TwoColourModeLoadsWhiteOnBlack) {
  test::TestMachine m;
  Call(m.pc, 0x0011);
  EXPECT_EQ(m.pc.vga().palette(0), 0x00);
  // With fifteen registers alike, a pixel shows white whichever of its planes are set.
  for (int i = 1; i < 16; ++i) EXPECT_EQ(m.pc.vga().palette(i), 0x3F);
}

// A mode with the character height and the mouse area it must leave behind.
struct ModeDataCase {
  uint8_t mode;
  uint16_t char_height;
  int mouse_width, mouse_height;
};

TEST(ModeSet, BiosDataFontVectorAndMouseRange) {
  // Mode 04h has 320 pixels across, yet its mouse range is 640 wide: the driver counts in virtual
  // coordinates there, two to a pixel.
  const ModeDataCase cases[] = {
      {0x12, 16, 640, 480}, {0x11, 16, 640, 480}, {0x10, 14, 640, 350},
      {0x0F, 14, 640, 350}, {0x06, 8, 640, 200},  {0x04, 8, 640, 200},
  };
  for (const ModeDataCase& c : cases) {
    test::TestMachine m;
    hw::Pc& pc = m.pc;
    // Puts the cursor at row 5, column 5, so that the zero position read later is the work of the
    // mode set.
    Call(pc, 0x0200, 0, 0, 0x0505);
    Call(pc, c.mode);
    // Far outside each of the ranges, so the position stops at the last valid coordinate, for
    // instance 639 and 479 in mode 12h.
    pc.mouse().HostMove(5000, 5000);
    EXPECT_EQ(pc.Peek(hw::kBiosDataSegment, 0x49), c.mode);
    EXPECT_EQ(pc.PeekW(hw::kBiosDataSegment, hw::kBiosCharHeight), c.char_height);
    EXPECT_EQ(pc.PeekW(hw::kBiosDataSegment, hw::kBiosCursorPosition), 0);
    const uint16_t font_offset = pc.PeekW(0, hw::kGraphicsFontVector);
    const uint16_t font_segment = pc.PeekW(0, hw::kGraphicsFontVector + 2);
    const auto glyph = hw::Glyph(c.char_height, 'A');
    for (int line = 0; line < c.char_height; ++line) {
      // Glyphs lie one after the other, char_height bytes apiece: with 16 lines, "A" (65) starts
      // 1040 bytes into the font.
      EXPECT_EQ(
          pc.Peek(font_segment, static_cast<uint16_t>(font_offset + 'A' * c.char_height + line)),
          glyph[line]);
    }
    EXPECT_EQ(pc.mouse().x(), c.mouse_width - 1) << int{c.mode};
    EXPECT_EQ(pc.mouse().y(), c.mouse_height - 1) << int{c.mode};
  }
}

TEST(ModeSet, FontRomIsReadOnly) {
  test::TestMachine m;
  Call(m.pc, 0x0012);
  const uint16_t offset = m.pc.PeekW(0, hw::kGraphicsFontVector);
  const uint16_t segment = m.pc.PeekW(0, hw::kGraphicsFontVector + 2);
  // Glyph DBh is the full block with all its bytes FFh, so a zero that got through would be
  // noticed.
  const uint16_t at = static_cast<uint16_t>(offset + 0xDB * 16);
  m.pc.Poke(segment, at, 0x00);
  EXPECT_EQ(m.pc.Peek(segment, at), 0xFF);
}

// ---- Palette functions --------------------------------------------------------------------

TEST(Palette, RegistersAndDacThroughTheBios) {
  test::TestMachine m;
  hw::Pc& pc = m.pc;
  Call(pc, 0x0012);
  Call(pc, 0x1000, 0x2A05);  // register 5 = 2Ah
  // Function 1007h takes the register number in BL and returns its value in BH.
  EXPECT_EQ(hw::Hi(Call(pc, 0x1007, 0x0005).bx), 0x2A);
  // DH carries red, CH green and CL blue, which gives 1, 2 and 3 here.
  Call(pc, 0x1010, 0x0021, 0x0203, 0x0100);  // DAC 21h = (1, 2, 3)
  const Regs read = Call(pc, 0x1015, 0x0021);
  EXPECT_EQ(hw::Hi(read.dx), 1);
  EXPECT_EQ(read.cx, 0x0203);

  // A block of two DAC entries from 2000:0010, read back to 2000:0100.
  const uint8_t block[6] = {10, 11, 12, 20, 21, 22};
  for (uint16_t i = 0; i < 6; ++i) pc.Poke(0x2000, static_cast<uint16_t>(0x10 + i), block[i]);
  Regs write;
  write.ax = 0x1012;
  write.bx = 0x40;
  // Two entries from 40h on take six bytes, three per entry. Entry 41h gets the second triple, 20,
  // 21, 22, so its green is 21.
  write.cx = 2;
  write.es = 0x2000;
  write.dx = 0x10;
  pc.Int10(write);
  EXPECT_EQ(pc.vga().dac(0x41).g, 21);
  // The copy keeps the first entry, the count and the segment; just the function and the target
  // offset change, so the source block is not overwritten by the read.
  Regs back = write;
  back.ax = 0x1017;
  back.dx = 0x100;
  pc.Int10(back);
  for (uint16_t i = 0; i < 6; ++i)
    EXPECT_EQ(pc.Peek(0x2000, static_cast<uint16_t>(0x100 + i)), block[i]);

  // All sixteen registers from memory.
  for (uint16_t i = 0; i < 17; ++i)
    pc.Poke(0x2000, static_cast<uint16_t>(0x200 + i), static_cast<uint8_t>(i + 0x10));
  // The block has seventeen bytes, 10h to 20h: sixteen palette registers and then the border
  // colour. The checks look at the first and the last palette register.
  Regs all;
  all.ax = 0x1002;
  all.es = 0x2000;
  all.dx = 0x200;
  pc.Int10(all);
  EXPECT_EQ(pc.vga().palette(0), 0x10);
  EXPECT_EQ(pc.vga().palette(15), 0x1F);
}

TEST(Palette, CgaHasNoDac) {
  test::TestMachine m(ConfigFor(Adapter::kCga));
  const hw::DacEntry before = m.pc.vga().dac(0x21);
  Call(m.pc, 0x1010, 0x0021, 0x3F3F, 0x3F00);
  EXPECT_EQ(m.pc.vga().dac(0x21).r, before.r);
}

// ---- Teletype -----------------------------------------------------------------------------

uint8_t TextCell(hw::Pc& pc, int row, int column) {
  // A cell is two bytes, the character and then its attribute, so row 1 starts at 160 and
  // attributes lie at odd offsets.
  return pc.Peek(hw::kCgaSegment, static_cast<uint16_t>(2 * (row * 80 + column)));
}

void Print(hw::Pc& pc, std::string_view text, uint8_t colour = 0x07) {
  // The cast keeps bytes from 80h up, such as DBh, from turning negative where char is signed.
  for (char c : text) Call(pc, hw::Word(0x0E, static_cast<uint8_t>(c)), colour);
}

TEST(Teletype, TextModeWritesCharactersAndControls) {
  test::TestMachine m;
  hw::Pc& pc = m.pc;
  Call(pc, 0x0003);
  // The backspace moves back without erasing, so "C" lands on "B". The bell character rings once
  // and takes no cell, which leaves the cursor at row 1, column 2.
  Print(pc, "AB\bC\r\nxy\a");
  EXPECT_EQ(TextCell(pc, 0, 0), 'A');
  EXPECT_EQ(TextCell(pc, 0, 1), 'C');
  EXPECT_EQ(TextCell(pc, 1, 0), 'x');
  EXPECT_EQ(TextCell(pc, 1, 1), 'y');
  EXPECT_EQ(pc.Peek(hw::kCgaSegment, 1), 0x07);  // the attribute stays
  EXPECT_EQ(m.host.bells(), 1);
  EXPECT_EQ(Call(pc, 0x0300).dx, 0x0102);
}

TEST(Teletype, WrapsAtTheRowEndAndScrollsAtTheBottom) {
  test::TestMachine m;
  hw::Pc& pc = m.pc;
  Call(pc, 0x0003);
  Print(pc, "first\r\n");
  Call(pc, 0x0200, 0, 0, 0x1800);   // row 24, column 0
  // The eightieth dash moves the cursor past the last row, which scrolls the screen at once. The
  // dashes are then in row 23, and "z" goes to the start of the empty row 24.
  Print(pc, std::string(80, '-'));  // fills the last row, wraps, scrolls
  Print(pc, "z");
  EXPECT_EQ(TextCell(pc, 0, 0), ' ');  // "first" scrolled away
  EXPECT_EQ(TextCell(pc, 23, 79), '-');
  EXPECT_EQ(TextCell(pc, 24, 0), 'z');
  EXPECT_EQ(TextCell(pc, 24, 1), ' ');
  EXPECT_EQ(Call(pc, 0x0300).dx, 0x1801);
}

TEST(Teletype, PlanarModeDrawsTheGlyphInTheColour) {
  test::TestMachine m;
  hw::Pc& pc = m.pc;
  Call(pc, 0x0012);
  Call(pc, 0x0200, 0, 0, 0x0102);  // row 1, column 2
  Print(pc, "A", 0x0E);
  const auto glyph = hw::Glyph(16, 'A');
  for (int line = 0; line < 16; ++line) {
    const auto offset = static_cast<uint16_t>((16 + line) * 80 + 2);
    const uint8_t g = glyph[line];
    // Planes packs plane 0 into the lowest byte. Colour 0Eh is planes 1 to 3, so the glyph byte
    // stands in the upper three bytes and the lowest stays zero.
    EXPECT_EQ(pc.vga().Planes(offset), (uint32_t{g} << 24 | uint32_t{g} << 16 | uint32_t{g} << 8))
        << line;
  }
  // Bit 7 XORs: the same character again leaves colour 0.
  Call(pc, 0x0200, 0, 0, 0x0102);
  // 8Eh is colour 0Eh with the XOR bit. The cursor had to go back first, because printing had
  // moved it one column on.
  Print(pc, "A", 0x8E);
  for (int line = 0; line < 16; ++line) {
    EXPECT_EQ(pc.vga().Planes(static_cast<uint16_t>((16 + line) * 80 + 2)), 0u);
  }
}

TEST(Teletype, CgaModesDrawIntoInterleavedMemory) {
  test::TestMachine m;
  hw::Pc& pc = m.pc;
  Call(pc, 0x0006);
  Print(pc, "\xDB", 0x01);  // the full block
  for (int line = 0; line < 8; ++line) {
    const auto offset = static_cast<uint16_t>((line & 1) * 0x2000 + (line >> 1) * 80);
    EXPECT_EQ(pc.Peek(hw::kCgaSegment, offset), 0xFF) << line;
  }
  Call(pc, 0x0004);
  Print(pc, "\xDB", 0x02);  // colour 2 in 2-bit pixels: 10101010b
  // With four pixels to a byte, an 8-pixel glyph takes two bytes. Offset 2000h below is its second
  // line.
  EXPECT_EQ(pc.Peek(hw::kCgaSegment, 0), 0xAA);
  EXPECT_EQ(pc.Peek(hw::kCgaSegment, 1), 0xAA);
  EXPECT_EQ(pc.Peek(hw::kCgaSegment, 0x2000), 0xAA);
}

// The text log of what `output` does on a fresh machine.
std::string TextLogOf(const std::function<void(hw::Pc&)>& output) {
  // The name of the running test is part of the file name, so tests that run side by side do not
  // share a log.
  const auto file =
      std::filesystem::temp_directory_path() /
      ("hw_bios_test_" +
       std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".log");
  {
    test::TestMachine m;
    hw::TextLog log(file);
    m.pc.SetTextLog(&log);
    output(m.pc);
    // Detach before the block ends: `log` is destroyed ahead of `m`, which must not be left with a
    // pointer to it. The file is complete once the block is left.
    m.pc.SetTextLog(nullptr);
  }
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  std::filesystem::remove(file);
  return text.str();
}

TEST(Teletype, GoesToTheTextLog) {
  EXPECT_EQ(TextLogOf([](hw::Pc& pc) {
              Print(pc, "Hallo\r\nWelt");
              pc.InKey();  // a key read ends the pending line
            }),
            "tty Hallo\ntty Welt\n");
}

TEST(CharacterOutput, WritesCopiesAtTheCursorWhichStays) {
  test::TestMachine m;
  hw::Pc& pc = m.pc;
  Call(pc, 0x0003);
  Call(pc, 0x0200, 0, 0, 0x184E);  // row 24, column 78
  // Two of the five copies fit in columns 78 and 79; the other three are dropped, neither wrapped
  // nor scrolled.
  Call(pc, 0x0941, 0x001E, 5);     // "A" in yellow on blue, five times
  EXPECT_EQ(TextCell(pc, 24, 78), 'A');
  EXPECT_EQ(TextCell(pc, 24, 79), 'A');
  EXPECT_EQ(pc.Peek(hw::kCgaSegment, 2 * (24 * 80 + 79) + 1), 0x1E);
  EXPECT_EQ(TextCell(pc, 0, 0), ' ') << "the screen's end stops it; nothing scrolls";
  EXPECT_EQ(Call(pc, 0x0300).dx, 0x184E);
  // Function 0Ah ignores the 70h in BL: the cell keeps attribute 1Eh from the call before.
  Call(pc, 0x0A0D, 0x0070, 1);  // 0Ah: a control code is a glyph, the attribute stays
  EXPECT_EQ(TextCell(pc, 24, 78), 0x0D);
  EXPECT_EQ(pc.Peek(hw::kCgaSegment, 2 * (24 * 80 + 78) + 1), 0x1E);
  Call(pc, 0x0012);
  Call(pc, 0x0200, 0, 0, 0x0001);
  Call(pc, 0x09DB, 0x0004, 1);  // the full block in colour 4 (plane 2) in 640x480
  // Plane 2 occupies bits 16 to 23. Offset 1 is the top line of column 1, where the cursor was
  // put.
  EXPECT_EQ(pc.vga().Planes(1), 0xFFu << 16);
}

TEST(CharacterOutput, EachCursorMoveEndsATextLogLine) {
  // The first cursor move finds no pending text and logs nothing. Repeated characters join the
  // teletype's open line, and the second move closes it. The arrow's line has no move after it,
  // yet it is complete once the log is closed.
  EXPECT_EQ(TextLogOf([](hw::Pc& pc) {
              Call(pc, 0x0003);
              Call(pc, 0x0200, 0, 0, 0x0000);
              Print(pc, "Zeile");
              Call(pc, 0x0A2D, 0, 3);  // "---"
              Call(pc, 0x0200, 0, 0, 0x0100);
              Call(pc, 0x0918, 0x0007, 1);  // the up arrow
            }),
            "tty Zeile---\ntty ↑\n");
}

}  // namespace
