// The running program as a user meets it: status texts that follow the highlight, cancels that
// redraw the picture, a drop-down that leaves the picture as it was, a picture's own palette.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario.h"
#include "support/log_lines.h"
#include "support/pcx_bytes.h"

namespace scenario {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kBlue = 0x0000AA, kRed = 0xAA0000;

// Pixel rows y1 to y2 of a screenshot.
std::vector<uint32_t> Rows(const hw::Frame& frame, int y1, int y2) {
  if (frame.rgb.size() < 640u * 480u) return {};
  return std::vector<uint32_t>(frame.rgb.begin() + 640 * y1, frame.rgb.begin() + 640 * (y2 + 1));
}

std::vector<std::string> StatusTexts(const Result& result) {
  return test::TextsAtRow(result.log, 464);
}

int BarStarts(const Result& result) {
  int count = 0;
  for (const std::string& line : result.log) count += line == "0 1 " + std::string(80, ' ');
  return count;
}

using MenuBar = ScenarioTest;

// Keys and a dragged mouse: every newly highlighted entry shows its text once, moving within
// one entry or coming back to the menu after a refused choice draws nothing new.
TEST_F(MenuBar, StatusTextsFollowKeysAndMouseOncePerNewEntry) {
  PutStartPicture();
  const Result result = RunScript(
      "move 56 8\npress left\nmove 60 8\nmove 64 8\nmove 120 8\nmove 120 24\nmove 124 24\n"
      "move 120 40\nmove 120 56\nrelease left\n"  // Planimetrieren is disabled: nothing happens
      "key Right\nkey Left\nkey Down\nkey Up\nkey Right\nkey Right\nkey Enter\n");
  EXPECT_EQ(result.status, 0) << result.stderr_text;
  const std::vector<std::string> expected = {
      "Zeigen eines Einführungsbildschirmes",
      "Einlesen eines gescanten Diagrammes als PCX-Grafik 640x480x16 oder 640x480x2",
      "Diagrammgrenzen und Achseneinteilung festlegen",
      "Diagrammpunkte manuell vermessen und als Tabellenfile abspeichern",
      "Flächenbestimmung von Indikatordiagrammen oder unregelmäßigen Ebenen",
      "In dieser Version ununterstützt!",
      "Diagrammgrenzen und Achseneinteilung festlegen",
      "Diagrammpunkte manuell vermessen und als Tabellenfile abspeichern",
      "Diagrammgrenzen und Achseneinteilung festlegen",
      "In dieser Version ununterstützt!",
      "Programm wird ordnungsgemäß beendet.",
  };
  EXPECT_EQ(StatusTexts(result), expected);
  EXPECT_EQ(BarStarts(result), 1) << "a disabled entry was carried out";
}

// The highlighted disabled entry of Tools: its text cells are checkered in the highlight's
// fill, so no glyph pixel shows where the mask has a bit; Enter on it does nothing.
TEST_F(MenuBar, ADisabledEntryIsShadedWhenHighlightedAndEnterDoesNothing) {
  PutStartPicture();
  const Result result = RunScript(
      "key Right\nkey Right\nkey Right\nshot tools.png\nkey Enter\nkey Right\nkey Enter\n");
  EXPECT_EQ(result.status, 0) << result.stderr_text;
  EXPECT_EQ(BarStarts(result), 1);
  const hw::Frame tools = Screenshot("tools.png");
  ASSERT_EQ(tools.rgb.size(), 640u * 480u);
  int glyph = 0;
  for (int y = 17; y <= 32; ++y) {
    const int mask = (y - 17) % 2 == 0 ? 0x55 : 0xAA;
    for (int x = 8 * 24; x < 8 * 50; ++x) {
      if ((mask >> (7 - x % 8)) & 1) {
        ASSERT_EQ(Pixel(tools, x, y), kBlue) << x << "," << y;
      } else {
        glyph += Pixel(tools, x, y) == kWhite;
      }
    }
  }
  EXPECT_GT(glyph, 100);
}

// Each way of cancelling starts a new pass: the picture comes back from its file over the
// status bar, whose text is not drawn again for the same entry.
TEST_F(MenuBar, EscapeRightButtonAndAClickAwayRedrawThePicture) {
  for (const char* cancel : {"key Esc\n", "click right 300 300\n", "click 300 300\n"}) {
    WriteFile("grafmess.pic", test::PatternPcx([](int, int) { return 4; }));
    const Result result =
        RunScript(std::string("key Right\nshot open.png\n") + cancel + "shot after.png\n");
    EXPECT_EQ(result.status, 0) << cancel;
    EXPECT_EQ(BarStarts(result), 2) << cancel;
    EXPECT_EQ(StatusTexts(result).size(), 2u) << cancel;
    const hw::Frame open = Screenshot("open.png"), after = Screenshot("after.png");
    EXPECT_NE(Pixel(open, 4, 470), kRed) << cancel;
    for (int x = 0; x < 640; ++x) ASSERT_EQ(Pixel(after, x, 470), kRed) << cancel << x;
    // The same drop-down is open again over the same picture.
    EXPECT_EQ(Rows(after, 16, 447), Rows(open, 16, 447)) << cancel;
  }
}

// Stripes of colour 1 (the colour the shadows darken) and 14: opening and leaving every
// drop-down brings back each pixel.
TEST_F(MenuBar, DropDownsAndTheirShadowsLeaveThePictureAsItWas) {
  WriteFile("grafmess.pic",
            test::PatternPcx([](int x, int y) { return (x / 3 + y / 2) % 3 ? 1 : 14; }));
  const Result result = RunScript(
      "shot start.png\nkey Right\nshot open.png\nkey Right\nkey Right\nkey Down\nkey Right\n"
      "key Left\nkey Left\nkey Left\nkey Left\nshot back.png\n");
  EXPECT_EQ(result.status, 0) << result.stderr_text;
  const hw::Frame start = Screenshot("start.png");
  EXPECT_NE(Rows(Screenshot("open.png"), 16, 447), Rows(start, 16, 447));
  EXPECT_EQ(Rows(Screenshot("back.png"), 16, 447), Rows(start, 16, 447));
}

// A chosen 16-colour picture brings its own colour 4: (0, 200, 100) becomes DAC (0, 50, 25).
TEST_F(MenuBar, ASixteenColourPictureIsShownWithItsOwnPalette) {
  PutStartPicture();
  WriteFile("A.PCX", test::PatternPcx([](int x, int) { return x < 320 ? 4 : 1; }, 4,
                                      test::WithColour(test::EgaPalette(), 4, 0, 200, 100)));
  const Result result = RunScript("key Right\nkey Enter\nkey Enter\n");
  EXPECT_EQ(result.status, 0) << result.stderr_text;
  const hw::Frame end = Screenshot();
  EXPECT_EQ(Pixel(end, 100, 300), 0x00CB65u);
  EXPECT_EQ(Pixel(end, 500, 300), kBlue);
}

}  // namespace
}  // namespace scenario
