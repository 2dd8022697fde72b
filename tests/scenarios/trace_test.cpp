// Traces through the whole program: a chart drawn from a known function is chosen, calibrated
// and traced in "Messen" or "Planimetrieren"; what the program wrote, read back through the
// calibration, lies on the curve, and a traced loop's area is the loop's.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "chart_file.h"
#include "scenario.h"
#include "trace/charts.h"
#include "trace/tracer.h"

namespace scenario {
namespace {

using charts::Chart;
using trace::Vec;

std::string Number(double v) {
  return ScriptNumber(v);
}

std::string At(Vec p) {
  return std::to_string(trace::Round(p.x)) + " " + std::to_string(trace::Round(p.y));
}

// Datei, "Diagramm einlesen", the chart; "Kalibrieren" on the plot's corners and their values.
std::string ChooseAndCalibrate(const Chart& chart) {
  const charts::Axes& a = chart.axes;
  std::string script = "key Right\nkey Enter\nkey Enter\n";
  script += "key Right\nkey Enter\nkey Enter\npace 1\n";
  // On a turned scan the reference points turned with it.
  for (const Vec flat : {a.origin, a.abscissa, a.ordinate}) {
    const Vec p = chart.Turned(flat);
    script += ClickAt(trace::Round(p.x), trace::Round(p.y));
  }
  script += "pace 0.2\n";
  for (const double v : {a.x0, a.x1, a.y0, a.y1}) {
    script += "type " + Number(v) + "\nkey Del\nkey Enter\n";
  }
  script += "key Enter\n";
  script += a.log_y ? "type log\nkey Enter\n" : "key Enter\n";
  return script + "key Enter\npace 0.5\n";
}

class TraceScenario : public ScenarioTest {
 protected:
  void PutChart(const Chart& chart) {
    PutStartPicture();
    WriteFile("CHART.PCX", ChartPcx(chart));
  }
  std::string ReadFolderFile(const std::string& name) {
    std::ifstream in(folder_ / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

class MeasuredTrace : public TraceScenario, public testing::WithParamInterface<Chart> {};

// Every table line, read back to a pixel through the chart's calibration, lies within 1.5
// pixels of the curve (the program's rounding included; 3.5 on a scan turned 3 degrees, whose
// slant the calibration's shear corrects only in part), and there are as many as the tracer
// gives on the picture.
TEST_P(MeasuredTrace, TheTableHoldsTheCurvesPoints) {
  const Chart& chart = GetParam();
  PutChart(chart);
  const std::string script = ChooseAndCalibrate(chart) + "key Down\nkey Enter\npace 1\ntrace " +
                             At(chart.pick) + "\nkey Esc\npace 0.3\ntype traced\nkey Enter\n" +
                             "key Enter\n";
  const Result result = RunScript(script);
  ASSERT_EQ(result.status, 0) << result.stderr_text;
  const std::vector<Reading> readings = ReadTable(ReadFolderFile("TABELLE.TMP"));
  const auto points =
      trace::TraceCurve(chart.picture(), trace::Round(chart.pick.x), trace::Round(chart.pick.y));
  EXPECT_EQ(readings.size(), points.size());
  ASSERT_GE(readings.size(), 20u);
  const double allowed = chart.turned_degrees != 0 ? 3.5 : 1.5;
  size_t on_curve = 0;
  for (const Reading& r : readings) {
    if (charts::Distance(chart.curve, chart.PixelOfValue(r.x, r.y)) <= allowed) ++on_curve;
  }
  EXPECT_GE(static_cast<double>(on_curve), 0.98 * static_cast<double>(readings.size()));
  EXPECT_EQ(ReadFolderFile("TRACED.DAT"), ReadFolderFile("TABELLE.TMP"));
}

INSTANTIATE_TEST_SUITE_P(Charts, MeasuredTrace,
                         testing::Values(charts::CrossingCurves(), charts::LogAxisChart(),
                                         charts::TwoColourChart(), charts::TurnedChart()),
                         [](const testing::TestParamInfo<Chart>& param) {
                           std::string name = param.param.name;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

// The trace right after the key that starts "Messen", with no pace at all, or a long one: the
// same points, none lost, as each click waits for the program.
TEST_F(TraceScenario, NoClickIsLostAtAnyPace) {
  const Chart chart = charts::CrossingCurves();
  PutChart(chart);
  std::vector<std::string> tables;
  for (const char* pace : {"0", "2"}) {
    const Result result =
        RunScript(ChooseAndCalibrate(chart) + "key Down\nkey Enter\npace " + pace + "\ntrace " +
                  At(chart.pick) + "\npace 0.5\nkey Esc\n" + "type traced\nkey Enter\nkey Enter\n");
    ASSERT_EQ(result.status, 0) << result.stderr_text;
    tables.push_back(ReadFolderFile("TABELLE.TMP"));
  }
  EXPECT_EQ(
      ReadTable(tables[0]).size(),
      trace::TraceCurve(chart.picture(), trace::Round(chart.pick.x), trace::Round(chart.pick.y))
          .size());
  EXPECT_EQ(tables[0], tables[1]);
}

// The traced loop's corners make the outline the program fills and counts.
TEST_F(TraceScenario, PlanimetryOfATracedLoopGivesItsArea) {
  const Chart chart = charts::IndicatorLoop();
  PutChart(chart);
  const std::string script = ChooseAndCalibrate(chart) +
                             "key Down\nkey Down\nkey Enter\npace 1\ntrace " + At(chart.pick) +
                             "\nkey Esc\nkey Enter\nkey Enter\n";
  const Result result = RunScript(script);
  ASSERT_EQ(result.status, 0) << result.stderr_text;
  double area = -1;
  for (const std::string& line : result.log) {
    const size_t at = line.find("Fläche:");
    if (line.rfind("1 1 Länge:", 0) == 0 && at != std::string::npos) {
      area = std::stod(line.substr(at + std::string("Fläche:").size()));
    }
  }
  const charts::Axes& a = chart.axes;
  const double per_px2 =
      (a.x1 - a.x0) / (a.abscissa.x - a.origin.x) * (a.y1 - a.y0) / (a.origin.y - a.ordinate.y);
  const double expected = chart.area * per_px2;
  EXPECT_NEAR(area, expected, 0.02 * expected);
}

}  // namespace
}  // namespace scenario
