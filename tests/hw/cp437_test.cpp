/*
 * Checks the conversion between code page 437 and Unicode, first for single characters and then
 * for whole UTF-8 strings, and after that the bitmap fonts that draw those codes. The string
 * functions rest on NextUtf8, which reads one character at a time, moves a position on and gives
 * U+FFFD for malformed bytes. The font tests repeat their checks for the heights 16, 14 and 8.
 */
#include "hw/cp437.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "hw/font.h"

namespace {

TEST(Cp437, EveryGlyphComesBackToItsByte) {
  // A round trip for 1 to 255 also proves that no two of these codes share a Unicode character.
  // Byte 0 is left out.
  for (int code = 1; code < 256; ++code) {
    EXPECT_EQ(hw::UnicodeToCp437(hw::Cp437ToUnicode(static_cast<unsigned char>(code))), code)
        << code;
  }
}

TEST(Cp437, KnownGlyphs) {
  EXPECT_EQ(hw::Cp437ToUnicode(0x01), U'☺');
  EXPECT_EQ(hw::Cp437ToUnicode(0x08), U'◘');
  EXPECT_EQ(hw::Cp437ToUnicode(0x18), U'↑');
  EXPECT_EQ(hw::Cp437ToUnicode(0x7F), U'⌂');
  EXPECT_EQ(hw::Cp437ToUnicode(0x84), U'ä');
  EXPECT_EQ(hw::Cp437ToUnicode(0x9A), U'Ü');
  EXPECT_EQ(hw::Cp437ToUnicode(0xE1), U'ß');
  EXPECT_EQ(hw::Cp437ToUnicode(0xF0), U'≡');
  EXPECT_EQ(hw::Cp437ToUnicode(0xFF), U'\u00A0');
}

TEST(Cp437, Utf8Conversions) {
  // The expected literal is split after \x81 because a hex escape takes in as many hex digits as
  // follow, and "c" is one.
  EXPECT_EQ(hw::Cp437("Farbänderung ≡ Rückkehr"),
            "Farb\x84nderung \xF0 R\x81"
            "ckkehr");
  // Omega has a place in the code page, at EAh; the euro sign has none and becomes a question
  // mark.
  EXPECT_EQ(hw::Cp437("Ω €"), "\xEA ?");
  EXPECT_EQ(hw::Cp437("a\r\n"), "a\r\n");  // control characters stay themselves
  EXPECT_EQ(hw::Utf8FromCp437("Datentr\x84ger \x18"), "Datenträger ↑");
  EXPECT_EQ(hw::Utf8FromCp437(hw::Cp437("Größe: ½ µm²")), "Größe: ½ µm²");
}

TEST(Cp437, MalformedUtf8BecomesReplacementCharacter) {
  // C3h needs a continuation byte and 28h is none, so just C3h is replaced and "(" survives. E2h
  // 82h is cut short and gives one replacement for both bytes, which leaves the position at the
  // end.
  const std::string bad = "\xC3\x28\xE2\x82";
  size_t pos = 0;
  EXPECT_EQ(hw::NextUtf8(bad, pos), U'\uFFFD');
  EXPECT_EQ(hw::NextUtf8(bad, pos), U'(');
  EXPECT_EQ(hw::NextUtf8(bad, pos), U'\uFFFD');
  EXPECT_EQ(pos, bad.size());
  // C0h AFh would be a slash in two bytes where one is enough; UTF-8 forbids such long forms.
  const std::string overlong = "\xC0\xAF";
  pos = 0;
  EXPECT_EQ(hw::NextUtf8(overlong, pos), U'\uFFFD');
  EXPECT_EQ(hw::Cp437(bad), "?(?");
}

bool Blank(std::span<const uint8_t> rows) {
  return std::all_of(rows.begin(), rows.end(), [](uint8_t r) { return r == 0; });
}

TEST(Font, EveryVisibleGlyphHasPixels) {
  for (int height : {16, 14, 8}) {
    for (int code = 0; code < 256; ++code) {
      // The three codes with nothing to draw: zero, the space and the no-break space.
      const bool blank = code == 0 || code == ' ' || code == 0xFF;
      EXPECT_EQ(Blank(hw::Glyph(height, static_cast<uint8_t>(code))), blank)
          << "8x" << height << " code " << code;
    }
  }
}

TEST(Font, BlocksAndShapes) {
  for (int height : {16, 14, 8}) {
    const auto full = hw::Glyph(height, 0xDB);
    EXPECT_TRUE(std::all_of(full.begin(), full.end(), [](uint8_t r) { return r == 0xFF; }));
    // The left half block fills the left four pixels of every row.
    const auto left = hw::Glyph(height, 0xDD);
    EXPECT_TRUE(std::all_of(left.begin(), left.end(), [](uint8_t r) { return r == 0xF0; }));
    // The upper half block: full rows, then empty rows.
    const auto upper = hw::Glyph(height, 0xDF);
    EXPECT_EQ(upper[0], 0xFF);
    // Checking just the first and the last row leaves it to each height where the two halves meet.
    EXPECT_EQ(upper[height - 1], 0x00);
    EXPECT_FALSE(std::equal(hw::Glyph(height, 'A').begin(), hw::Glyph(height, 'A').end(),
                            hw::Glyph(height, 'B').begin()));
  }
  // The menu symbol the 14- and 8-line fonts take from the 16-line one: three bars.
  for (int height : {16, 14, 8}) {
    const auto menu = hw::Glyph(height, 0xF0);
    const auto bars = std::count_if(menu.begin(), menu.end(), [](uint8_t r) { return r != 0; });
    EXPECT_GE(bars, 3) << height;
  }
}

}  // namespace
