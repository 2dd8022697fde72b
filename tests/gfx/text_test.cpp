/*
 * Draws strings through the gfx text calls and compares the screen, pixel by pixel, with glyph
 * bytes read from the machine's own font, so no glyph shape is written down here. FillPattern lays
 * a background whose colour depends on the position, which lets a test tell an untouched pixel
 * from an overwritten one. Several tests end with ExpectIdleRegisters, since the text calls share
 * the adapter's registers with other drawing code.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "gfx/gfx.h"
#include "gfx_fixture.h"
#include "hw/text_log.h"

namespace gfx_test {
namespace {

class TextTest : public MachineTest {
 protected:
  // Glyph line `line` of character `code` from the font that vector 43h points at.
  uint8_t GlyphLine(uint8_t code, int line) {
    // The vector holds the offset in its first word and the segment in its second; the linear
    // address is segment * 16 + offset.
    const uint32_t base =
        pc_.PeekW(0, hw::kGraphicsFontVector + 2) * 16u + pc_.PeekW(0, hw::kGraphicsFontVector);
    return pc_.memory()[base + code * 16u + static_cast<uint32_t>(line)];
  }
  // Checks that the 8x16 cell with top line y at text column `column` shows `code`.
  void ExpectCell(int y, int column, char code, int foreground, int background) {
    for (int line = 0; line < 16; ++line) {
      const uint8_t bits = GlyphLine(static_cast<uint8_t>(code), line);
      for (int bit = 0; bit < 8; ++bit) {
        const int want = (bits & (0x80 >> bit)) ? foreground : background;
        // Columns count from 1, so column 80 starts at x = 8 * 79 = 632. A failed ASSERT leaves
        // this helper but not the test that called it.
        ASSERT_EQ(Pixel(8 * (column - 1) + bit, y + line), want)
            << "char " << code << " line " << line << " bit " << bit;
      }
    }
  }
};

TEST_F(TextTest, FontIsTheSixteenLineFont) {
  EXPECT_EQ(pc_.PeekW(hw::kBiosDataSegment, hw::kBiosCharHeight), 16);
  int set_bits = 0;
  for (int line = 0; line < 16; ++line) set_bits += GlyphLine('A', line) != 0;
  EXPECT_GT(set_bits, 4);  // a real glyph, so the cell checks below can fail
}

TEST_F(TextTest, TextWrapsFromColumn80IntoTheNextRow) {
  FillPattern(0, 48);
  // The low byte of the colour word is the foreground (4), the high byte the background (1). Two
  // characters fit from column 79, so "C" starts the next row at y = 16.
  gfx::GText(1, 79, "ABCDE", 0x0104);
  ExpectCell(0, 79, 'A', 4, 1);
  ExpectCell(0, 80, 'B', 4, 1);
  ExpectCell(16, 1, 'C', 4, 1);
  ExpectCell(16, 2, 'D', 4, 1);
  ExpectCell(16, 3, 'E', 4, 1);
  // Column 4 of row 2 and column 78 of row 1 keep the pattern.
  for (int line = 0; line < 16; ++line) {
    for (int x = 0; x < 8; ++x) {
      ASSERT_EQ(Pixel(24 + x, 16 + line), ((24 + x) * 7 + (16 + line) * 3) % 16);
      ASSERT_EQ(Pixel(616 + x, line), ((616 + x) * 7 + line * 3) % 16);
    }
  }
  ExpectIdleRegisters();
}

TEST_F(TextTest, RowsAndPixelRowsPlaceTheSameCell) {
  gfx::GText(3, 10, "W", 0x0E02);
  ExpectCell(32, 10, 'W', 2, 14);
  gfx::GTextAt(17, 20, "W", 0x0E02);  // between the text rows
  ExpectCell(17, 20, 'W', 2, 14);
}

TEST_F(TextTest, TextSelectsAllPlanesItself) {
  // Leaves just planes 0 and 1 writable. Colours 12 and 9 both need plane 3, so the cell comes out
  // wrong unless the text call sets the mask itself.
  pc_.OutW(hw::kSequencerIndexPort, hw::Word(0x03, hw::kMapMask));
  gfx::GTextAt(40, 7, "M", 0x090C);
  ExpectCell(40, 7, 'M', 12, 9);
  ExpectIdleRegisters();
}

TEST_F(TextTest, EmptyTextChangesNoPixel) {
  FillPattern();
  const auto before = Memory();
  gfx::GText(5, 5, "", 0x0F01);
  gfx::GTextOver(5, 5, "", 0x0F01);
  EXPECT_EQ(Memory(), before);
  ExpectIdleRegisters();
}

TEST_F(TextTest, OverlayTextKeepsEveryPixelOutsideTheGlyph) {
  FillPattern(96, 16);
  // The background half of 0x0F0C, 15, must not appear: clear glyph bits keep the pattern.
  gfx::GTextOver(96, 40, "Xg", 0x0F0C);
  for (int c = 0; c < 2; ++c) {
    for (int line = 0; line < 16; ++line) {
      const uint8_t bits = GlyphLine(static_cast<uint8_t>("Xg"[c]), line);
      for (int bit = 0; bit < 8; ++bit) {
        const int x = 8 * (39 + c) + bit;
        const int want = (bits & (0x80 >> bit)) ? 12 : (x * 7 + (96 + line) * 3) % 16;
        ASSERT_EQ(Pixel(x, 96 + line), want);
      }
    }
  }
  ExpectIdleRegisters();
}

TEST_F(TextTest, TextBelowTheScreenIsNotDrawnIntoTheSaveArea) {
  const auto before = Memory();
  gfx::GText(31, 1, "Unten", 0x0F01);
  gfx::GText(30, 80, "ab", 0x0F01);  // the second character would land in row 31
  const auto after = Memory();
  // 80 bytes times 480 lines is 38400, the first offset below the picture.
  for (size_t i = 80 * 480; i < after.size(); ++i) ASSERT_EQ(after[i], before[i]) << i;
}

TEST_F(TextTest, EachCallLogsOneLine) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("gfx_text_log_" + std::to_string(::getpid()) + ".txt");
  {
    hw::TextLog log(path);
    ASSERT_TRUE(log.ok());
    pc_.SetTextLog(&log);
    gfx::GText(30, 22, hw::Cp437("Zeigen eines Einführungsbildschirmes"), 0x0700);
    gfx::GTextAt(17, 3, hw::Cp437("≡"), 0x0700);
    gfx::GTextOver(0, 79, "abc", 0x000F);
    gfx::GText(1, 1, "", 0x0700);
    pc_.SetTextLog(nullptr);
  }
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::filesystem::remove(path);
  // Text rows are logged as pixel lines: row 30 gives (30 - 1) * 16 = 464. Wrapped text stays on
  // one line, and an empty string still logs its position.
  EXPECT_EQ(text.str(),
            "464 22 Zeigen eines Einführungsbildschirmes\n"
            "17 3 ≡\n"
            "0 79 abc\n"
            "0 1 \n");
}

}  // namespace
}  // namespace gfx_test
