// The colour change dialog through the whole program: every text at its row and column, the
// panel's shadow, frame and face at their pixels, and the question and confirmation boxes.
#include <gtest/gtest.h>

#include <string>

#include "scenario.h"
#include "support/log_lines.h"
#include "support/pcx_bytes.h"

namespace scenario {
namespace {

constexpr uint32_t kGrey = 0xAAAAAA, kWhite = 0xFFFFFF, kLightBlue = 0x5555FF, kBlack = 0;

// The message box text at `column` from pixel row `y` down (the last box drawn there), its
// lines joined by single blanks.
std::string BoxText(const Result& result, int y, int column) {
  return test::BoxText(result.log, y, column);
}

constexpr const char* kOpenColourChange =
    "key Right\nkey Enter\nkey Enter\nkey Right\nkey Down\nkey Right\nkey Down\nkey Enter\n";

using ColourChangeLayout = ScenarioTest;

TEST_F(ColourChangeLayout, TextsAndPanelStandWhereTheyBelong) {
  PutStartPicture();
  WriteFile("BILD.PCX", test::PlainPcx(7, test::EgaFields()));  // grey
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
