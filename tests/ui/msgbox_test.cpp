#include "ui/msgbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/screen.h"
#include "gfx/ui_config.h"
#include "hw/cp437.h"
#include "ui/msgbox_wrap.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using Lines = std::vector<std::string>;

TEST(WrapMessage, BreaksAtTheLastBlankWithinReach) {
  struct Case {
    std::string text;
    int width;
    Lines lines;
  };
  const Case cases[] = {
      {"Hallo Welt", 20, {"Hallo Welt"}},
      {"abcd efgh", 4, {"abcd", "efgh"}},              // blank at s + w: a full line
      {"abc defg hi", 4, {"abc", "defg", "hi"}},       // break at an earlier blank
      {"  ab   cd", 2, {"ab", "cd"}},                  // no line starts with a blank
      {"abcd   ", 4, {"abcd", ""}},                    // only blanks after a break
      {"   ", 10, {""}},                               // only blanks
      {"abcdefgh ij", 3, {"abc", "def", "gh", "ij"}},  // an over-long word is cut
      {"Datei nicht gefunden", 46, {"Datei nicht gefunden"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ui::WrapMessage(c.text, c.width), c.lines) << c.text;
}

TEST(WrapMessage, KeepsEveryWordAndAtMostWidthCharacters) {
  const std::string text = hw::Cp437(
      "Soll die Farbänderung durch Überschreiben der PCX-Ausgangsgrafik gesichert werden  J/N ?");
  EXPECT_EQ(ui::WrapMessage(text, 46),
            (Lines{hw::Cp437("Soll die Farbänderung durch Überschreiben der"),
                   "PCX-Ausgangsgrafik gesichert werden  J/N ?"}));
}

TEST(WrapMessage, StopsAtTwentyThreeLines) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "ab ";
  EXPECT_EQ(ui::WrapMessage(text, 2).size(), static_cast<size_t>(ui::kMaxMessageLines));
}

class MsgBoxTest : public UiTest {
 protected:
  MsgBoxTest() { FillColour(1); }
  static constexpr int kH = 16;
};

TEST_F(MsgBoxTest, IsCentredOnTheEightyColumns) {
  struct Case {
    int width;
    int first_column;
    int last_column;
  };
  for (const Case& c : {Case{46, 15, 64}, Case{32, 22, 57}, Case{31, 23, 57}, Case{59, 9, 71}}) {
    gfx::Locate(10, 1);
    MarkLog();
    ui::MSGBOX("Text", c.width);
    EXPECT_EQ(Log(), Lines{"160 " + std::to_string(c.first_column + 2) + " Text"}) << c.width;
    const int top = 9 * kH;
    EXPECT_EQ(Pixel(8 * (c.first_column - 1) - 1, top), 1) << c.width;
    EXPECT_EQ(Pixel(8 * (c.first_column - 1), top), 15) << c.width;
    EXPECT_EQ(Pixel(8 * c.last_column - 1, top), 15) << c.width;
    EXPECT_EQ(Pixel(8 * c.last_column, top), 1) << c.width;
    ui::MSGBOX("", c.width);
  }
}

TEST_F(MsgBoxTest, OneLineBoxWithFrameTextAndShadow) {
  gfx::Locate(10, 40);  // only the row counts
  ui::MSGBOX("Datei nicht gefunden", 46);
  // Box rows 10 to 12 plus one pixel row: y 144 to 192; frame one pixel inside.
  const int top = 9 * kH;
  const int bottom = 12 * kH;
  EXPECT_EQ(Pixel(112, top), 15);
  EXPECT_EQ(Pixel(113, top + 1), 1);
  EXPECT_EQ(Pixel(300, top + 1), 1);
  EXPECT_EQ(Pixel(300, top + 2), 15);
  EXPECT_EQ(Pixel(510, bottom - 1), 1);
  EXPECT_EQ(Pixel(300, bottom), 15);
  EXPECT_EQ(Pixel(511, 170), 15);
  // The shadow: column 65 from row 11, and rows 192..199 from column 16; colour 1 went black.
  EXPECT_EQ(Pixel(512, top + 15), 1);
  EXPECT_EQ(Pixel(512, 10 * kH), 0);
  EXPECT_EQ(Pixel(519, bottom + 7), 0);
  EXPECT_EQ(Pixel(520, 170), 1);
  EXPECT_EQ(Pixel(119, bottom + 1), 1);
  EXPECT_EQ(Pixel(120, bottom + 1), 0);
  EXPECT_EQ(Pixel(300, bottom + 7), 0);
  EXPECT_EQ(Pixel(300, bottom + 8), 1);
  EXPECT_TRUE(PointerVisible());
}

TEST_F(MsgBoxTest, LinesStandOnTheRowsBelowTheTop) {
  gfx::Locate(15, 1);
  ui::MSGBOX(hw::Cp437("Die Datei ist keine PCX-Grafik oder hat eine falsche Auflösung"), 32);
  EXPECT_EQ(Log(), (Lines{"240 24 Die Datei ist keine PCX-Grafik",
                          "256 24 oder hat eine falsche Auflösung"}));
}

TEST_F(MsgBoxTest, SavesBehindTheNextFreeParagraphAndRestoresExactly) {
  FillPattern();
  gfx::UiConfig(gfx::kSaveParagraph) = static_cast<int16_t>(0xAB49);
  const auto before = Screen();
  gfx::Locate(20, 1);
  ui::MSGBOX("Kalibrierung abgeschlossen", 30);
  // The image starts at segment AB49h + 80h with the top left byte of the covered region.
  const int save = 16 * (0xAB49 + 0x80 - 0xA000);
  const int region = 80 * 19 * kH + (40 - 34 / 2) - 1;
  EXPECT_EQ(Planes(save), before[size_t(region)]);
  EXPECT_EQ(Planes(save + 35), before[size_t(region + 80)]);  // W + 1 = 35 bytes per line
  EXPECT_EQ(gfx::UiConfig(gfx::kSaveParagraph), static_cast<int16_t>(0xAB49));
  EXPECT_NE(Screen(), before);
  ui::MSGBOX("", 30);
  EXPECT_EQ(Screen(), before);
  EXPECT_TRUE(PointerVisible());
}

TEST_F(MsgBoxTest, RemovingWithoutABoxChangesNothing) {
  const auto before = Screen();
  ui::MSGBOX("", 1);
  gfx::Locate(10, 1);
  ui::MSGBOX("x", 30);
  ui::MSGBOX("", 30);
  ui::MSGBOX("", 30);  // the second removal has nothing left to put back
  EXPECT_EQ(Screen(), before);
  EXPECT_TRUE(PointerVisible());
}

}  // namespace
}  // namespace ui_test
