// Planimetry of the fat indicator loop through the whole program: the chart is chosen,
// calibrated on its reference points, and its loop measured by clicking the outline corners
// its true data lists. On a loop this large the outline pixels, which the count takes as
// inside, are a small share of the area, so the reading meets the true area within 2 %.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "scenario.h"
#include "support/true_data.h"

namespace scenario {
namespace {

using test::Pixel;
using Loop = test::TrueData;

Loop ReadLoop(const std::string& name) {
  return test::ReadTrueData(std::filesystem::path(GRAFMESS_SAMPLES) / (name + ".txt"));
}

const auto Value = ScriptNumber;

std::string Click(Pixel p) {
  return ClickAt(p.x, p.y);
}

// Datei, "Diagramm einlesen", the only picture of the folder; then "Kalibrieren" with the
// three reference points and their values typed over the fields' " 0" (linear axes).
std::string ChooseAndCalibrate(const Loop& loop) {
  std::string script = "key Right\nkey Enter\nkey Enter\n";
  const test::Known& origin = loop.refs.at("origin");
  const test::Known& abscissa = loop.refs.at("abscissa");
  const test::Known& ordinate = loop.refs.at("ordinate");
  script += "key Right\nkey Enter\nkey Enter\npace 1\n" + Click(origin.pixel) +
            Click(abscissa.pixel) + Click(ordinate.pixel) + "pace 0.2\n";
  for (const double v : {origin.vx, abscissa.vx, origin.vy, ordinate.vy}) {
    script += "type " + Value(v) + "\nkey Del\nkey Enter\n";
  }
  return script + "key Enter\nkey Enter\nkey Enter\npace 0.5\n";
}

// The area the program reports on the status line after planimetry; -1 when it reports none.
double ReportedArea(const Result& result) {
  const std::string label = "Fläche:";
  double area = -1;
  for (const std::string& line : result.log) {
    const size_t at = line.find(label);
    if (line.rfind("1 1 Länge:", 0) == 0 && at != std::string::npos) {
      area = std::stod(line.substr(at + label.size()));
    }
  }
  return area;
}

using IndicatorLoop = ScenarioTest;

TEST_F(IndicatorLoop, PlanimetryMeetsTheTrueAreaWithinTwoPercent) {
  const Loop loop = ReadLoop("INDIKAT");
  ASSERT_GT(loop.area, 0) << "no sample data for INDIKAT";
  ASSERT_GE(loop.corners.size(), 40u);
  PutStartPicture();
  std::filesystem::copy_file(std::filesystem::path(GRAFMESS_SAMPLES) / "INDIKAT.PCX",
                             folder_ / "INDIKAT.PCX");
  // "Planimetrieren" is the third command of the menu as the calibration leaves it.
  std::string script = ChooseAndCalibrate(loop) + "key Down\nkey Down\nkey Enter\npace 1\n";
  for (const Pixel& corner : loop.corners) script += Click(corner);
  const Result result = RunScript(script + "key Esc\nkey Enter\nshot result.png\nkey Enter\n");
  EXPECT_EQ(result.status, 0) << result.stderr_text;
  const double area = ReportedArea(result);
  ASSERT_GT(area, 0) << "no area reported";
  EXPECT_NEAR(area, loop.area, 0.02 * loop.area);
}

}  // namespace
}  // namespace scenario
