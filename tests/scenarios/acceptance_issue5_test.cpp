// The colour change dialog through the whole program: every text at its row and column, the
// panel's shadow, frame and face at their pixels, and the question and confirmation boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "scenario.h"

namespace scenario {
namespace {

constexpr uint32_t kGrey = 0xAAAAAA, kWhite = 0xFFFFFF, kLightBlue = 0x5555FF, kBlack = 0;

// A 640x480 picture of four planes in colour 7 (grey) with the standard 16-colour palette.
std::string GreyPicture() {
  std::string pcx(128, '\0');
  const auto word = [&](size_t at, int value) {
    pcx[at] = static_cast<char>(value & 0xFF);
    pcx[at + 1] = static_cast<char>((value >> 8) & 0xFF);
  };
  pcx[0] = 10;
  pcx[1] = 5;
  pcx[2] = 1;
  pcx[3] = 1;
  word(8, 639);
  word(10, 479);
  word(12, 640);
  word(14, 480);
  static const uint32_t kEga[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                    0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                    0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (size_t i = 0; i < 16; ++i) {
    for (size_t c = 0; c < 3; ++c) pcx[16 + 3 * i + c] = static_cast<char>(kEga[i] >> (16 - 8 * c));
  }
  pcx[65] = 4;
  word(66, 80);
  for (int line = 0; line < 480; ++line) {
    for (int plane = 0; plane < 4; ++plane) {
      const char byte = plane < 3 ? '\xFF' : '\0';
      pcx += {'\xFF', byte, '\xD1', byte};  // 63 + 17 bytes
    }
  }
  return pcx;
}

// The message box text at `column` from pixel row `y` down (the last box drawn there), its
// lines joined by single blanks.
std::string BoxText(const Result& result, int y, int column) {
  std::string words;
  for (int row = y;; row += 16) {
    const std::string prefix = std::to_string(row) + " " + std::to_string(column) + " ";
    const auto line = std::find_if(result.log.rbegin(), result.log.rend(), [&](const auto& l) {
      return l.rfind(prefix, 0) == 0 && l.size() > prefix.size();
    });
    if (line == result.log.rend()) break;
    words += " " + line->substr(prefix.size());
  }
  std::istringstream in(words);
  std::string folded;
  for (std::string word; in >> word;) folded += (folded.empty() ? "" : " ") + word;
  return folded;
}

constexpr const char* kOpenColourChange =
    "key Right\nkey Enter\nkey Enter\nkey Right\nkey Down\nkey Right\nkey Down\nkey Enter\n";

using ColourChangeLayout = ScenarioTest;

TEST_F(ColourChangeLayout, TextsAndPanelStandWhereTheyBelong) {
  PutStartPicture();
  WriteFile("BILD.PCX", GreyPicture());
  const Result result = RunScript(std::string(kOpenColourChange) +
                                  "shot panel.png\nkey 2\nkey Enter\nkey 1\nkey 4\nkey Enter\n"
                                  "shot question.png\nkey j\nkey Enter\n");
  ASSERT_EQ(result.status, 0) << result.stderr_text;
  for (const char* line : {
           "96 19 0           1           2           3",
           "128 19 4           5           6           7",
           "160 19 8           9           10          11",
           "192 19 12          13          14          15",
           "240 20 zu ändernde Ausgangsfarbennummer:    ",
           "272 20 gewünschte Zielfarbennummer:         ",
       }) {
    EXPECT_TRUE(HasLine(result, line)) << line;
  }
  // Width 46 at row 15: the box spans columns 15 to 64, its text from column 17 on row 16.
  EXPECT_EQ(BoxText(result, 240, 17), "Die Änderung wurde erfolgreich als BILD.PCX gespeichert");
  EXPECT_TRUE(HasLine(result, "240 17 Soll die Farbänderung durch Überschreiben der"));

  const hw::Frame panel = Screenshot("panel.png");
  ASSERT_EQ(panel.rgb.size(), 640u * 480u);
  const auto at = [&](int x, int y) { return panel.rgb[static_cast<size_t>(y * 640 + x)]; };
  const struct {
    int x, y;
    uint32_t rgb;
  } pixels[] = {
      {125, 75, kLightBlue}, {520, 313, kLightBlue}, {124, 74, kWhite},  {521, 314, kWhite},
      {522, 315, kBlack},    {527, 321, kBlack},     {130, 321, kBlack}, {527, 80, kBlack},
      {528, 321, kGrey},     {129, 321, kGrey},      {527, 79, kGrey},   {123, 74, kGrey},
      {124, 73, kGrey},
  };
  for (const auto& p : pixels) EXPECT_EQ(at(p.x, p.y), p.rgb) << p.x << "," << p.y;
  // Sample 14 (yellow): row 7 + 2 * (14 \ 4) = 13, column 22 + 12 * (14 MOD 4) = 46.
  EXPECT_EQ(at((46 - 1) * 8 + 3, (13 - 1) * 16 + 8), 0xFFFF55u);
}

}  // namespace
}  // namespace scenario
