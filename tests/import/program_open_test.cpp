// Imported pictures in the program itself: chosen with "Diagramm einlesen", shown with their
// own colours, ready for "Kalibrieren"; a 2-colour import shown in two colours.
#include <gtest/gtest.h>

#include <set>

#include "image_files.h"
#include "import_run.h"
#include "scenarios/scenario.h"

namespace import_test {
namespace {

constexpr uint32_t kLightRed = 0xFF5555, kBlack = 0x000000, kWhite = 0xFFFFFF;
// Datei, "Diagramm einlesen", the only picture; then the Diagramm menu opened.
constexpr const char* kOpenAndShowDiagramm =
    "key Right\nkey Enter\nkey Enter\nshot picture.png\nkey Right\nkey Down\nshot diagramm.png\n";

using ProgramOpens = scenario::ScenarioTest;

TEST_F(ProgramOpens, AnImportedPictureWithItsColoursReadyForCalibration) {
  PutStartPicture();
  WritePngFile(folder_ / "chart.png", TestPicture(800, 600));
  ASSERT_EQ(RunGrafmess(folder_, {"--import", "chart.png"}).status, 0);
  std::filesystem::remove(folder_ / "chart.png");
  const scenario::Result result = RunScript(kOpenAndShowDiagramm);
  EXPECT_EQ(result.status, 0) << result.stderr_text;
  EXPECT_TRUE(scenario::HasLine(result, "80 17 CHART    PCX "));
  const hw::Frame picture = Screenshot("picture.png");
  EXPECT_EQ(scenario::Pixel(picture, 213, 240), kBlack);
  EXPECT_EQ(scenario::Pixel(picture, 300, 440), kWhite);
  const uint32_t red = scenario::Pixel(picture, 426, 240);
  EXPECT_GT(red >> 16, 0xB0u) << std::hex << red;
  EXPECT_LT((red >> 8) & 0xFF, 0x50u) << std::hex << red;
  // "Kalibrieren" is not drawn as a disabled entry.
  EXPECT_FALSE(scenario::HasColour(Screenshot("diagramm.png"), 96, 16, 320, 31, kLightRed));
}

TEST_F(ProgramOpens, ATwoColourImportIsShownInTwoColours) {
  PutStartPicture();
  WritePngFile(folder_ / "scan.png", TestPicture(800, 600));
  ASSERT_EQ(RunGrafmess(folder_, {"--import", "scan.png", "--colours", "2"}).status, 0);
  std::filesystem::remove(folder_ / "scan.png");
  const scenario::Result result = RunScript(kOpenAndShowDiagramm);
  EXPECT_EQ(result.status, 0) << result.stderr_text;
  const hw::Frame picture = Screenshot("picture.png");
  std::set<uint32_t> colours;
  for (int y = 60; y < 460; ++y) {
    for (int x = 0; x < 640; ++x) colours.insert(scenario::Pixel(picture, x, y));
  }
  EXPECT_EQ(colours.size(), 2u);
  EXPECT_FALSE(scenario::HasColour(Screenshot("diagramm.png"), 96, 16, 320, 31, kLightRed));
}

}  // namespace
}  // namespace import_test
