// A 2-colour import in the program itself: chosen with "Diagramm einlesen", shown in two
// colours, ready for "Kalibrieren".
#include <gtest/gtest.h>

#include <set>

#include "image_files.h"
#include "import_run.h"
#include "scenarios/scenario.h"

namespace import_test {
namespace {

constexpr uint32_t kBlack = 0x000000;

using ProgramOpens = scenario::ScenarioTest;

TEST_F(ProgramOpens, ATwoColourImportIsShownInTwoColours) {
  PutStartPicture();
  WritePngFile(folder_ / "scan.png", TestPicture(800, 600));
  ASSERT_EQ(RunGrafmess(folder_, {"--import", "scan.png", "--colours", "2"}).status, 0);
  // With the scan gone, the program run below can't fall back on it and has to show what the
  // import left behind.
  std::filesystem::remove(folder_ / "scan.png");
  const scenario::Result result = RunScript(kOpenAndShowDiagramm);
  EXPECT_EQ(result.status, 0) << result.stderr_text;
  const hw::Frame picture = Screenshot("picture.png");
  std::set<uint32_t> colours;
  // Rows 60 to 459 across 640 columns give 256,000 pixels; a single stray shade among them would
  // make the set larger than two.
  for (int y = 60; y < 460; ++y) {
    for (int x = 0; x < 640; ++x) colours.insert(scenario::Pixel(picture, x, y));
  }
  EXPECT_EQ(colours.size(), 2u);
  const auto [x1, y1, x2, y2] = kCalibrateEntry;
  // A greyed-out entry would show kDisabledEntry somewhere in this rectangle, so its absence means
  // "Kalibrieren" can be chosen.
  EXPECT_FALSE(scenario::HasColour(Screenshot("diagramm.png"), x1, y1, x2, y2, kDisabledEntry));
  // The count alone would accept any two colours; this pins one of them to black.
  EXPECT_EQ(scenario::Pixel(picture, 213, 240), kBlack);
}

}  // namespace
}  // namespace import_test
