// Digitising through the whole program: a sample chart is chosen, calibrated on its reference
// points and measured; the saved table, the overwrite question, the readings of the true curve
// points and the planimetry of the sample loop are checked.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "digitise/calibration.h"
#include "digitise/points_table.h"
#include "digitise/transform.h"
#include "hw/handbuch.h"
#include "scenario.h"
#include "support/case_name.h"
#include "support/log_lines.h"
#include "support/temp_folder.h"
#include "support/true_data.h"

namespace scenario {
namespace {

struct SamplePoint {
  int px = 0, py = 0;
  double vx = 0, vy = 0;
};

struct Sample {
  std::string name;
  SamplePoint origin, abscissa, ordinate;
  bool log_x = false, log_y = false;
  std::vector<SamplePoint> points;
  double area = 0;
};

SamplePoint PointOf(const test::Known& known) {
  return {known.pixel.x, known.pixel.y, known.vx, known.vy};
}

Sample ReadSample(const std::string& name) {
  const test::TrueData truth =
      test::ReadTrueData(std::filesystem::path(GRAFMESS_SAMPLES) / (name + ".txt"));
  Sample s;
  s.name = name;
  for (const auto& [which, known] : truth.refs) {
    (which == "origin" ? s.origin : which == "abscissa" ? s.abscissa : s.ordinate) = PointOf(known);
  }
  for (const auto& [axis, division] : truth.axes) {
    (axis == "x" ? s.log_x : s.log_y) = division == "log";
  }
  for (const test::Known& known : truth.points) s.points.push_back(PointOf(known));
  s.area = truth.area;
  return s;
}

const auto Value = ScriptNumber;
const auto Click = ClickAt;

// Datei, "Diagramm einlesen", the only picture of the folder.
constexpr const char* kChooseChart = "key Right\nkey Enter\nkey Enter\n";

// The value fields are typed over their " 0" and the rest deleted; each pick is followed by
// a pause of 0.5 s, so the clicks come a second apart.
std::string CalibrationFields(const Sample& s) {
  std::string script = "pace 0.2\n";
  for (const double v : {s.origin.vx, s.abscissa.vx, s.origin.vy, s.ordinate.vy}) {
    script += "type " + Value(v) + "\nkey Del\nkey Enter\n";
  }
  script += s.log_x ? "type log\nkey Enter\n" : "key Enter\n";
  script += s.log_y ? "type log\nkey Enter\n" : "key Enter\n";
  return script + "key Enter\npace 0.5\n";
}

// "Kalibrieren" from the menu as it stands after the picture was chosen.
std::string Calibrate(const Sample& s) {
  return "key Right\nkey Enter\nkey Enter\npace 1\n" + Click(s.origin.px, s.origin.py) +
         Click(s.abscissa.px, s.abscissa.py) + Click(s.ordinate.px, s.ordinate.py) +
         CalibrationFields(s);
}

// "Messen" from the menu as it stands after the calibration, the clicks, Escape.
std::string Measure(const std::vector<SamplePoint>& points) {
  std::string script = "key Down\nkey Enter\npace 1\n";
  for (const SamplePoint& p : points) script += Click(p.px, p.py);
  return script + "key Esc\npace 0.3\n";
}

digitise::CalibrationRecord RecordOf(const Sample& s) {
  digitise::CalibrationRecord c;
  c.OriginX = static_cast<int16_t>(s.origin.px);
  c.OriginUp = static_cast<int16_t>(479 - s.origin.py);
  c.AbscissaX = static_cast<int16_t>(s.abscissa.px);
  c.OrdinateUp = static_cast<int16_t>(479 - s.ordinate.py);
  c.LeftValue = static_cast<float>(s.origin.vx);
  c.RightValue = static_cast<float>(s.abscissa.vx);
  c.LowerValue = static_cast<float>(s.origin.vy);
  c.UpperValue = static_cast<float>(s.ordinate.vy);
  c.LogAbscissa = s.log_x ? 1 : 0;
  c.LogOrdinate = s.log_y ? 1 : 0;
  c.AbscissaSlope = static_cast<float>(static_cast<double>(s.origin.py - s.abscissa.py) /
                                       (s.abscissa.px - s.origin.px));
  c.OrdinateLean = static_cast<float>(static_cast<double>(s.origin.px - s.ordinate.px) /
                                      (s.origin.py - s.ordinate.py));
  return c;
}

// The table the program must write for these points under this calibration.
std::string ExpectedTable(const Sample& s, const std::vector<SamplePoint>& points) {
  const digitise::CalibrationRecord before = digitise::Calibration();
  digitise::Calibration() = RecordOf(s);
  std::string table;
  int n = 0;
  for (const SamplePoint& p : points) {
    float x = 0, y = 0;
    const auto px = static_cast<int16_t>(p.px), py = static_cast<int16_t>(p.py);
    digitise::DiagramX(px, py, x);
    digitise::DiagramY(py, px, y);
    table += digitise::TableLine(++n, x, y);
  }
  digitise::Calibration() = before;
  return table;
}

// The change of an axis's value over one pixel at `value`.
double OnePixel(bool log, double from, double to, int span_px, double value) {
  if (!log) return std::fabs(to - from) / span_px;
  const double decades = std::log10(to / from) / span_px;
  return value * (std::pow(10.0, std::fabs(decades)) - 1);
}

class DigitiseScenario : public ScenarioTest {
 protected:
  std::string ReadFolderFile(const std::string& name) {
    std::ifstream in(folder_ / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void PutChart(const Sample& s) {
    PutStartPicture();
    std::filesystem::copy_file(std::filesystem::path(GRAFMESS_SAMPLES) / (s.name + ".PCX"),
                               folder_ / (s.name + ".PCX"));
  }
  Sample LoadSample(const std::string& name) {
    const Sample s = ReadSample(name);
    PutChart(s);
    return s;
  }
  int Count(const Result& result, const std::string& part) {
    return test::CountLinesWith(result.log, part);
  }
};

TEST_F(DigitiseScenario, MeasuredPointsAreSavedByteForByteAsTheTable) {
  const Sample s = ReadSample("LINEAR");
  PutChart(s);
  const std::vector<SamplePoint> three(s.points.begin(), s.points.begin() + 3);
  const Result result = RunScript(std::string(kChooseChart) + Calibrate(s) + Measure(three) +
                                  "type messung1\nkey Enter\nkey Enter\n");
  EXPECT_EQ(result.status, 0) << result.stderr_text;
  const std::string table = ReadFolderFile("TABELLE.TMP");
  EXPECT_EQ(table, ExpectedTable(s, three));
  EXPECT_EQ(ReadFolderFile("MESSUNG1.DAT"), table);
  EXPECT_EQ(ReadTable(table).size(), 3u);
  EXPECT_TRUE(HasLine(result, "336 23 gesichert unter: MESSUNG1.DAT"));
}

// The listing, the points table and the save's scratch file are hard links to a file outside
// the folder: the program's files are written as files of their own, and the outside file
// stays as it was.
// The manual shows the table of a measuring run on LINEAR.PCX byte for byte, with "·" for each
// blank; the program must write exactly that.
TEST_F(DigitiseScenario, TheManualsTableExampleIsWhatTheProgramWrites) {
  const Sample s = LoadSample("LINEAR");
  const std::vector<SamplePoint> two = {{112, 293}, {280, 151}};
  const Result result = RunScript(std::string(kChooseChart) + Calibrate(s) + Measure(two) +
                                  "type messung1\nkey Enter\nkey Enter\n");
  ASSERT_EQ(result.status, 0) << result.stderr_text;
  const std::string table = ReadFolderFile("MESSUNG1.DAT");
  const std::string manual(hw::ManualText());
  EXPECT_NE(manual.find("genau diese " + std::to_string(table.size()) + " Bytes"), manual.npos);
  std::string shown;
  for (size_t at = 0; at < table.size();) {
    const size_t end = table.find("\r\n", at);
    ASSERT_NE(end, table.npos) << "every line ends with CR LF";
    std::string line = table.substr(at, end - at);
    for (size_t blank; (blank = line.find(' ')) != line.npos;) line.replace(blank, 1, "·");
    shown += "   " + line + "\n";
    at = end + 2;
  }
  EXPECT_NE(manual.find("\n\n" + shown + "\n"), manual.npos) << shown;
}

TEST_F(DigitiseScenario, FilesLinkedToAnOutsideFileNeverWriteIntoIt) {
  const Sample s = LoadSample("LINEAR");
  const std::filesystem::path victim = folder_.string() + "_victim.txt";
  { std::ofstream(victim, std::ios::binary) << "outside\r\n"; }
  for (const char* name : {"FILELIST.TMP", "TABELLE.TMP", "TABELLE.$$$"}) {
    std::filesystem::create_hard_link(victim, folder_ / name);
  }
  const std::vector<SamplePoint> two(s.points.begin(), s.points.begin() + 2);
  const Result result = RunScript(std::string(kChooseChart) + Calibrate(s) + Measure(two) +
                                  "type messung1\nkey Enter\nkey Enter\n");
  const std::string victim_text = test::ReadText(victim);
  struct stat victim_info {
  }, saved_info{};
  stat(victim.c_str(), &victim_info);
  stat((folder_ / "MESSUNG1.DAT").c_str(), &saved_info);
  std::filesystem::remove(victim);
  EXPECT_EQ(result.status, 0) << result.stderr_text;
  EXPECT_EQ(victim_text, "outside\r\n");
  EXPECT_EQ(victim_info.st_nlink, 2u);  // only the scratch name still links to it
  EXPECT_NE(saved_info.st_ino, victim_info.st_ino);
  EXPECT_EQ(ReadFolderFile("MESSUNG1.DAT"), ExpectedTable(s, two));
  EXPECT_NE(ReadFolderFile("FILELIST.TMP").find("LINEAR   PCX"), std::string::npos);
}

TEST_F(DigitiseScenario, ANameWithNationalCapitalsIsSavedUnderIt) {
  const Sample s = LoadSample("LINEAR");
  const std::vector<SamplePoint> one(s.points.begin(), s.points.begin() + 1);
  const Result result = RunScript(std::string(kChooseChart) + Calibrate(s) + Measure(one) +
                                  "type m\xC3\xBCller\nkey Enter\nkey Enter\n");
  EXPECT_EQ(result.status, 0) << result.stderr_text;
  EXPECT_EQ(ReadFolderFile("M\xC3\x9CLLER.DAT"), ExpectedTable(s, one));
  EXPECT_TRUE(HasLine(result, "336 23 gesichert unter: M\xC3\x9CLLER.DAT"));
}

TEST_F(DigitiseScenario, OverwriteQuestionAsksAgainUnlessJ) {
  const Sample s = ReadSample("LINEAR");
  PutChart(s);
  WriteFile("MESSUNG1.DAT", "old\r\n");
  const std::vector<SamplePoint> one(s.points.begin(), s.points.begin() + 1);
  const Result result =
      RunScript(std::string(kChooseChart) + Calibrate(s) + Measure(one) +
                "type messung1\nkey Enter\nkey n\nshot again.png\ntype messung1\nkey Enter\nkey j\n"
                "key Enter\n");
  EXPECT_EQ(result.status, 0) << result.stderr_text;
  EXPECT_EQ(Count(result, "Datenfile im aktuellen Verzeichnis existiert"), 2);
  EXPECT_EQ(Count(result, "Dateiname:         .DAT"), 2);
  EXPECT_EQ(ReadFolderFile("MESSUNG1.DAT"), ReadFolderFile("TABELLE.TMP"));
  EXPECT_EQ(ReadFolderFile("MESSUNG1.DAT"), ExpectedTable(s, one));
}

TEST_F(DigitiseScenario, EscapeAtTheFirstPickLeavesAnEmptyTableAndNoDialog) {
  const Sample s = ReadSample("LINEAR");
  PutChart(s);
  WriteFile("TABELLE.TMP", " 1  1  1 \r\n");
  const Result result =
      RunScript(std::string(kChooseChart) + Calibrate(s) + Measure({}) + "key x\n");
  EXPECT_EQ(result.status, 0) << result.stderr_text;
  EXPECT_TRUE(std::filesystem::exists(folder_ / "TABELLE.TMP"));
  EXPECT_EQ(ReadFolderFile("TABELLE.TMP"), "");
  EXPECT_EQ(Count(result, "Diagrammdaten sichern"), 0);
}

class TrueCurve : public DigitiseScenario, public testing::WithParamInterface<const char*> {};

// The sample's true points lie within half a pixel of the pixels listed, and the reading is
// rounded within half a pixel's worth: together at most one pixel. On the slanted scan the
// transformation's shear is exact only for unslanted scans; at 2 degrees the plain column
// and row distances it scales by add up to (1/cos - cos) * 480 px = 0.6 px, and the rounded
// reference pixels as much again: one pixel more.
TEST_P(TrueCurve, ReadingsAgreeWithTheTrueValuesWithinOnePixel) {
  const Sample s = ReadSample(GetParam());
  ASSERT_FALSE(s.points.empty()) << "no sample data for " << s.name;
  PutChart(s);
  const Result result = RunScript(std::string(kChooseChart) + Calibrate(s) + Measure(s.points) +
                                  "type kurve\nkey Enter\nkey Enter\n");
  EXPECT_EQ(result.status, 0) << result.stderr_text;
  const std::string table = ReadFolderFile("KURVE.DAT");
  EXPECT_EQ(table, ExpectedTable(s, s.points));
  const std::vector<Reading> readings = ReadTable(table);
  ASSERT_EQ(readings.size(), s.points.size());
  const bool slanted = s.abscissa.py != s.origin.py || s.ordinate.px != s.origin.px;
  const double pixels = slanted ? 2 : 1;
  for (size_t i = 0; i < readings.size(); ++i) {
    const SamplePoint& p = s.points[i];
    const double tol_x =
        pixels * OnePixel(s.log_x, s.origin.vx, s.abscissa.vx, s.abscissa.px - s.origin.px, p.vx);
    const double tol_y =
        pixels * OnePixel(s.log_y, s.origin.vy, s.ordinate.vy, s.origin.py - s.ordinate.py, p.vy);
    EXPECT_NEAR(readings[i].x, p.vx, tol_x) << s.name << " point " << i + 1;
    EXPECT_NEAR(readings[i].y, p.vy, tol_y) << s.name << " point " << i + 1;
  }
}

// The pixel of diagram values (vx, vy) on the sample's scan, from its reference points.
SamplePoint PixelOf(const Sample& s, double vx, double vy) {
  const double u = (vx - s.origin.vx) / (s.abscissa.vx - s.origin.vx);
  const double w = (vy - s.origin.vy) / (s.ordinate.vy - s.origin.vy);
  const double x =
      s.origin.px + u * (s.abscissa.px - s.origin.px) + w * (s.ordinate.px - s.origin.px);
  const double y =
      s.origin.py + u * (s.abscissa.py - s.origin.py) + w * (s.ordinate.py - s.origin.py);
  return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), vx, vy};
}

// Corners along the sample's Otto cycle (compression ratio 8, exponent 1.4, 800 to 100 ccm,
// 1 bar before compression, 45 bar at the peak).
std::vector<SamplePoint> OttoCorners(const Sample& s, int per_stroke) {
  const double ratio = std::pow(8.0, 1.4);
  std::vector<SamplePoint> corners;
  const auto stroke = [&](double from, double to, double p_at_min) {
    for (int i = 0; i < per_stroke; ++i) {
      const double v = from + (to - from) * i / per_stroke;
      corners.push_back(PixelOf(s, v, p_at_min * std::pow(100.0 / v, 1.4)));
    }
  };
  stroke(800, 100, ratio);
  stroke(100, 800, 45);
  corners.push_back(PixelOf(s, 800, 45 / ratio));
  return corners;
}

TEST_F(DigitiseScenario, PlanimetryOfTheSampleLoopGivesItsArea) {
  const Sample s = ReadSample("SLANTED");
  ASSERT_GT(s.area, 0);
  PutChart(s);
  std::string script =
      std::string(kChooseChart) + Calibrate(s) + "key Down\nkey Down\nkey Enter\npace 1\n";
  // The corners of the outline as drawn (60 steps a stroke), whose area the sample gives.
  const std::vector<SamplePoint> corners = OttoCorners(s, 60);
  for (const SamplePoint& p : corners) script += Click(p.px, p.py);
  const Result result = RunScript(script + "key Esc\nkey Enter\nshot result.png\nkey Enter\n");
  EXPECT_EQ(result.status, 0) << result.stderr_text;
  double area = -1;
  for (const std::string& line : result.log) {
    const size_t at = line.find("Fläche:");
    if (line.rfind("1 1 Länge:", 0) == 0 && at != std::string::npos) {
      area = std::stod(line.substr(at + std::string("Fläche:").size()));
    }
  }
  // The count takes the outline's pixels as inside, as the planimetry rule says: on this thin
  // loop its thousand pixels are some 4 % of the area. Half of them lie outside the true
  // outline (Pick's rule), so the reading is the true area plus half the outline's pixels.
  int outline_px = 0;
  for (size_t i = 0; i < corners.size(); ++i) {
    const SamplePoint& a = corners[i];
    const SamplePoint& b = corners[(i + 1) % corners.size()];
    outline_px += std::max(std::abs(b.px - a.px), std::abs(b.py - a.py));
  }
  const double pixel_area = (s.abscissa.vx - s.origin.vx) / (s.abscissa.px - s.origin.px) *
                            (s.ordinate.vy - s.origin.vy) / (s.origin.py - s.ordinate.py);
  EXPECT_NEAR(area, s.area + outline_px / 2.0 * pixel_area, 0.02 * s.area);
  EXPECT_GT(area, s.area);
  EXPECT_LT(area, 1.06 * s.area);
}

// Arrow keys from `from` to `to`, then Enter. Each step pauses 0.25 s and drops the keys
// typed meanwhile, so the keys come 0.35 s apart; after Enter the command pauses before the
// next pick, which the wait covers.
std::string WalkTo(SamplePoint& from, const SamplePoint& to) {
  std::string script;
  const auto steps = [&](int count, const char* key) {
    for (int i = 0; i < count; ++i) script += std::string("key ") + key + "\n";
  };
  steps(std::max(0, to.px - from.px), "Right");
  steps(std::max(0, from.px - to.px), "Left");
  steps(std::max(0, to.py - from.py), "Down");
  steps(std::max(0, from.py - to.py), "Up");
  from = to;
  return script + "key Enter\nwait 0.7\n";
}

TEST_F(DigitiseScenario, WithoutAMouseTheWholeSessionWorksFromTheKeyboard) {
  const Sample s = ReadSample("LINEAR");
  PutChart(s);
  SamplePoint at{320, 240, 0, 0};  // where the crosshair starts
  // One walk after the other: each starts where the one before it ended.
  std::string script =
      std::string(kChooseChart) + "key Right\nkey Enter\nkey Enter\n" + "wait 0.5\npace 0.35\n";
  for (const SamplePoint& p : {s.origin, s.abscissa, s.ordinate}) script += WalkTo(at, p);
  script += CalibrationFields(s) + "key Down\nkey Enter\nwait 0.5\npace 0.35\n";
  const std::vector<SamplePoint> two(s.points.begin(), s.points.begin() + 2);
  for (const SamplePoint& p : two) script += WalkTo(at, p);
  const Result result =
      RunScript(script + "key Esc\npace 0.3\ntype tasten\nkey Enter\nkey Enter\n", {"--no-mouse"});
  EXPECT_EQ(result.status, 0) << result.stderr_text;
  EXPECT_EQ(ReadFolderFile("TASTEN.DAT"), ExpectedTable(s, two));
}

INSTANTIATE_TEST_SUITE_P(Samples, TrueCurve, testing::Values("LINEAR", "LOGX", "SLANTED", "LINE2"),
                         [](const auto& param_info) { return test::CaseName(param_info.param); });

}  // namespace
}  // namespace scenario
