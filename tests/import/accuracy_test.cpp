// A sample chart photographed at a slant (keystone and a turn of three degrees, blurred, as
// JPEG), imported on the plot area's corners, calibrated on where those corners landed and
// measured headless with the real binary: every true curve point reads within 1.5 pixels'
// value. The same photo imported whole is measured too; its error is only shown.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "import_run.h"
#include "program_picture.h"
#include "scenarios/scenario.h"
#include "support/temp_folder.h"

namespace import_test {
namespace {

struct Truth {
  bool log_x = false, log_y = false;
  double x0 = 0, x1 = 1, y0 = 0, y1 = 1;  // values at the origin, abscissa and ordinate points
  std::vector<std::pair<double, double>> points;
  std::string corners;  // the plot area's corners in the photo, as --corners takes them
};

Truth ReadTruth(const std::string& chart) {
  Truth t;
  const std::filesystem::path samples = GRAFMESS_SAMPLES;
  std::istringstream lines(test::ReadText(samples / (chart + ".txt")));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream f(line);
    std::string word, which;
    double px = 0, py = 0, vx = 0, vy = 0;
    f >> word;
    if (word == "axis" && f >> which >> word) {
      (which == "x" ? t.log_x : t.log_y) = word == "log";
    } else if (word == "ref" && f >> which >> px >> py >> vx >> vy) {
      if (which == "origin") t.x0 = vx, t.y0 = vy;
      if (which == "abscissa") t.x1 = vx;
      if (which == "ordinate") t.y1 = vy;
    } else if (word == "point" && f >> px >> py >> vx >> vy) {
      t.points.emplace_back(vx, vy);
    }
  }
  std::string word;
  std::istringstream(test::ReadText(samples / (chart + "-photo.txt"))) >> word >> t.corners;
  return t;
}

struct Pixel {
  int x = 0, y = 0;
};

// The share of the way from `from` to `to` at which `value` lies on its axis.
double Share(bool log, double from, double to, double value) {
  return log ? std::log10(value / from) / std::log10(to / from) : (value - from) / (to - from);
}

// The change of an axis's value over one pixel at `value`.
double OnePixel(bool log, double from, double to, int span_px, double value) {
  if (!log) return std::fabs(to - from) / span_px;
  return value * (std::pow(10.0, std::fabs(std::log10(to / from)) / span_px) - 1);
}

std::string Click(Pixel p) {
  return scenario::ClickAt(p.x, p.y);
}

struct Calibration {
  Pixel origin, abscissa, ordinate;
};

// The picture chosen (the only one of the folder), calibrated on the three points with the
// true values typed over the fields' " 0", the points measured, Escape.
std::string MeasureScript(const Truth& t, const Calibration& c, const std::vector<Pixel>& at) {
  std::string script = "key Right\nkey Enter\nkey Enter\n";
  script += "key Right\nkey Enter\nkey Enter\npace 1\n" + Click(c.origin) + Click(c.abscissa) +
            Click(c.ordinate) + "pace 0.2\n";
  for (const double v : {t.x0, t.x1, t.y0, t.y1})
    script += "type " + scenario::ScriptNumber(v) + "\nkey Del\nkey Enter\n";
  script += t.log_x ? "type log\nkey Enter\n" : "key Enter\n";
  script += t.log_y ? "type log\nkey Enter\n" : "key Enter\n";
  script += "key Enter\npace 0.5\nkey Down\nkey Enter\npace 1\n";
  for (const Pixel& p : at) script += Click(p);
  return script + "key Esc\npace 0.3\n";
}

struct Chart {
  const char* name;
  std::function<bool(const std::array<uint8_t, 3>&)> is_curve;
};

class PhotoAccuracy : public scenario::ScenarioTest, public testing::WithParamInterface<Chart> {
 protected:
  // Imports the photo (with `extra` options) and returns the printed corner pixels.
  std::vector<Pixel> ImportPhoto(const std::vector<std::string>& extra) {
    const std::string photo = std::string(GetParam().name) + "-photo.jpg";
    std::filesystem::copy_file(std::filesystem::path(GRAFMESS_SAMPLES) / photo, folder_ / photo,
                               std::filesystem::copy_options::overwrite_existing);
    std::vector<std::string> args = {"--import", photo, "--output", "FOTO", "--force"};
    args.insert(args.end(), extra.begin(), extra.end());
    const ImportRun run = RunGrafmess(folder_, args);
    std::filesystem::remove(folder_ / photo);
    EXPECT_EQ(run.status, 0) << run.err;
    std::istringstream line(run.out);
    std::string name, corner;
    line >> name;
    std::vector<Pixel> corners;
    while (line >> corner) {
      Pixel p;
      std::sscanf(corner.c_str(), "%d,%d", &p.x, &p.y);
      corners.push_back(p);
    }
    return corners;
  }

  // Where the curve crosses the column of each true point, as a person would click it: the
  // calibration tells the column and about the row; the curve's pixels there give the row.
  std::vector<Pixel> FindPoints(const Truth& t, const Calibration& c, int search_rows) {
    const ProgramPicture picture = DecodeWithProgram(test::ReadBytes(folder_ / "FOTO.PCX"));
    std::vector<Pixel> found;
    for (const auto& [vx, vy] : t.points) {
      const double sx = Share(t.log_x, t.x0, t.x1, vx), sy = Share(t.log_y, t.y0, t.y1, vy);
      const double x =
          c.origin.x + sx * (c.abscissa.x - c.origin.x) + sy * (c.ordinate.x - c.origin.x);
      const double y =
          c.origin.y + sx * (c.abscissa.y - c.origin.y) + sy * (c.ordinate.y - c.origin.y);
      const int column = static_cast<int>(std::lround(x));
      double sum = 0;
      int count = 0;
      for (int row = static_cast<int>(y) - search_rows; row <= static_cast<int>(y) + search_rows;
           ++row) {
        if (row < 0 || row >= 480 || column < 0 || column >= 640) continue;
        if (GetParam().is_curve(picture.palette[picture.At(column, row)])) sum += row, ++count;
      }
      found.push_back(
          {column, count > 0 ? static_cast<int>(std::lround(sum / count)) : static_cast<int>(y)});
    }
    return found;
  }

  // The largest reading error over the true points, in pixels' value of the picture.
  double WorstError(const Truth& t, const Calibration& c, const std::vector<Pixel>& at) {
    const scenario::Result result = RunScript(MeasureScript(t, c, at));
    EXPECT_EQ(result.status, 0) << result.stderr_text;
    std::istringstream table(test::ReadText(folder_ / "TABELLE.TMP"));
    double worst = 0;
    size_t n = 0;
    for (std::string line; std::getline(table, line) && n < t.points.size(); ++n) {
      int number = 0;
      double x = 0, y = 0;
      std::istringstream(line) >> number >> x >> y;
      const auto [vx, vy] = t.points[n];
      const double px = OnePixel(t.log_x, t.x0, t.x1, c.abscissa.x - c.origin.x, vx);
      const double py = OnePixel(t.log_y, t.y0, t.y1, c.origin.y - c.ordinate.y, vy);
      const double error = std::max(std::fabs(x - vx) / px, std::fabs(y - vy) / py);
      std::cout << "  point " << n + 1 << ": true " << vx << " " << vy << ", read " << x << " " << y
                << " (" << error << " px)\n";
      worst = std::max(worst, error);
    }
    EXPECT_EQ(n, t.points.size()) << "the table lacks readings";
    return worst;
  }
};

TEST_P(PhotoAccuracy, CorrectedImportReadsEveryPointWithinOneAndAHalfPixels) {
  PutStartPicture();
  const Truth t = ReadTruth(GetParam().name);
  ASSERT_FALSE(t.points.empty());
  ASSERT_FALSE(t.corners.empty());

  const std::vector<Pixel> corners = ImportPhoto({"--corners", t.corners});
  ASSERT_EQ(corners.size(), 4u);
  const Calibration corrected{corners[3], corners[2], corners[0]};
  std::cout << "corrected import:\n";
  const double worst = WorstError(t, corrected, FindPoints(t, corrected, 8));
  EXPECT_LE(worst, 1.5);

  // Without corners the import finds the plot frame itself, and reads as well as on typed ones.
  const std::vector<Pixel> found = ImportPhoto({});
  ASSERT_EQ(found.size(), 4u);
  const Calibration framed{found[3], found[2], found[0]};
  std::cout << "import on the frame found:\n";
  const double found_worst = WorstError(t, framed, FindPoints(t, framed, 8));
  EXPECT_LE(found_worst, 1.5);

  // Whole, the 1600x1200 photo is shrunk by 0.4: the plot corners land where the calibration
  // is made, but the keystone and the turn stay in the picture.
  ImportPhoto({"--corners", "whole"});
  std::vector<double> c;
  std::stringstream list(t.corners);
  for (std::string part; std::getline(list, part, ',');) c.push_back(std::stod(part) * 0.4);
  const auto at = [&c](size_t i) { return Pixel{int(c[2 * i]), int(c[2 * i + 1])}; };
  const Calibration uncorrected{at(3), at(2), at(0)};
  std::cout << "uncorrected import:\n";
  const double uncorrected_worst = WorstError(t, uncorrected, FindPoints(t, uncorrected, 25));
  std::cout << GetParam().name << ": worst reading " << worst << " px on typed corners, "
            << found_worst << " px on the frame found, " << uncorrected_worst
            << " px uncorrected\n";
}

INSTANTIATE_TEST_SUITE_P(
    Import, PhotoAccuracy,
    testing::Values(
        Chart{"LINEAR", [](const auto& c) { return c[0] > c[1] + 60 && c[0] > c[2] + 60; }},
        Chart{"LOGX", [](const auto& c) { return c[2] > c[0] + 60 && c[2] > c[1] + 60; }}),
    [](const testing::TestParamInfo<Chart>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace import_test
