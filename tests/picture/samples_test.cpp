// The start picture and the sample charts as the build draws them: their headers, their
// colours as the program's own display paths decode them, and their true-data files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/palette.h"
#include "gfx/screen.h"
#include "gfx/ui_config.h"
#include "hw/pc.h"
#include "picture/grafmess.h"
#include "picture/pcxheadr.h"
#include "picture/scrtools.h"
#include "support/planes.h"
#include "support/test_host.h"
#include "support/true_data.h"

namespace {

// The same folder serves twice: as the machine's folder, so that pictures open by bare name, and
// as the host path the .txt files are read from.
const std::filesystem::path kSamples = GRAFMESS_SAMPLES;

using test::Known;
using test::Pixel;
using test::ReadTrueData;
using test::TrueData;

// The share of the way from the origin's value to the reference point's value, on the axis's
// own division.
double Share(double value, double at_origin, double at_ref, const std::string& division) {
  // A division other than "log" counts as linear. With 1 at the origin and 1000 at the reference
  // point, the value 10 lies 1/3 of the way on a log axis and 9/999 on a linear one. A log axis
  // needs nonzero values of one sign, and both kinds need two different end values.
  if (division == "log") {
    return std::log10(value / at_origin) / std::log10(at_ref / at_origin);
  }
  return (value - at_origin) / (at_ref - at_origin);
}

// Puts up a machine on the sample folder for each test. Show draws a picture into its video memory
// and Colour reads single pixels back, so Show has to come first.
class SampleMachine : public ::testing::Test {
 protected:
  SampleMachine() : config_(Config()), pc_(config_, &host_), scope_(pc_) {}

  static hw::PcConfig Config() {
    hw::PcConfig config;
    config.folder = kSamples;
    return config;
  }

  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so a missing folder gives this
    // one message instead of many failures about unreadable files.
    ASSERT_TRUE(std::filesystem::is_directory(kSamples))
        << kSamples << " is missing: build the target samples first";
    shell::ResetProgramState();
    gfx::SetVideoMode(0x12);
    gfx::UiConfig(gfx::kDisplayCode) = 8;
  }

  // The picture decoded through the display path the program would take for it.
  void Show(const std::string& name, int colours) {
    if (colours == 2) {
      picture::ShowPcxBuffered(name);
    } else {
      picture::ShowPcxWithPalette(name);
    }
  }

  int Colour(int x, int y) { return test::PixelColour(pc_.vga(), x, y); }

  // The declaration order matters: pc_ is built from config_ and the address of host_, and scope_
  // from pc_. Fields are built from top to bottom and destroyed in reverse.
  hw::PcConfig config_;
  test::TestHost host_;
  hw::Pc pc_;
  hw::MachineScope scope_;
};

struct ChartCase {
  const char* name;
  int colours;
};

// GoogleTest finds this by its name and argument type; without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const ChartCase& chart, std::ostream* out) {
  *out << chart.name;
}

// SampleMachine is already a Test, so only the parameter interface is added here; TestWithParam
// would bring in a second Test base.
class SampleChart : public SampleMachine, public ::testing::WithParamInterface<ChartCase> {
 protected:
  std::string PictureName() const { return std::string(GetParam().name) + ".PCX"; }
  TrueData Truth() const {
    return ReadTrueData(kSamples / (std::string(GetParam().name) + ".txt"));
  }
};

TEST_P(SampleChart, HeaderDeclares640x480WithItsColours) {
  // The results start at 0, which none of the checks below accept, so a value that is never filled
  // in shows up as a failure.
  int16_t valid = 0, width = 0, height = 0;
  int32_t colours = 0;
  picture::CheckPcxHeader(PictureName(), valid, width, height, colours);
  EXPECT_EQ(valid, 10);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  EXPECT_EQ(colours, GetParam().colours);
  EXPECT_TRUE(picture::AcceptPicture(PictureName(), valid, width, height, colours).accepted);
}

TEST_P(SampleChart, TrueDataNameTheCalibrationAndCurvePoints) {
  const TrueData truth = Truth();
  EXPECT_EQ(truth.refs.size(), 3u);
  for (const char* ref : {"origin", "abscissa", "ordinate"}) EXPECT_EQ(truth.refs.count(ref), 1u);
  EXPECT_EQ(truth.axes.size(), 2u);
  EXPECT_GE(truth.points.size(), 3u);
  EXPECT_GE(truth.curve_colour, 0);
  // The calibration's own test: abscissa point right of the origin, ordinate point above it.
  EXPECT_GT(truth.refs.at("abscissa").pixel.x, truth.refs.at("origin").pixel.x + 20);
  // Pixel rows count downwards, so a point above the origin has the smaller y. Both reference
  // points must be more than 20 pixels away.
  EXPECT_LT(truth.refs.at("ordinate").pixel.y, truth.refs.at("origin").pixel.y - 20);
}

TEST_P(SampleChart, DecodesWithoutThePlanimetryColours) {
  Show(PictureName(), GetParam().colours);
  int colour_2_or_3 = 0;
  for (int y = 0; y < 480; ++y) {
    // Hits are summed over the whole screen and checked once, so a bad picture gives one failure
    // with a count rather than one for each pixel.
    for (int x = 0; x < 640; ++x) colour_2_or_3 += (Colour(x, y) == 2 || Colour(x, y) == 3);
  }
  EXPECT_EQ(colour_2_or_3, 0);
}

TEST_P(SampleChart, CurvePointsLieOnCurvePixels) {
  const TrueData truth = Truth();
  Show(PictureName(), GetParam().colours);
  // Without this an empty list would skip the loop and the test would pass with nothing checked.
  ASSERT_FALSE(truth.points.empty());
  for (const Known& point : truth.points) {
    EXPECT_EQ(Colour(point.pixel.x, point.pixel.y), truth.curve_colour)
        << "point " << point.vx << " " << point.vy << " at " << point.pixel.x << ","
        << point.pixel.y;
  }
}

TEST_P(SampleChart, LoopCornersLieOnCurvePixels) {
  const TrueData truth = Truth();
  Show(PictureName(), GetParam().colours);
  // A chart without corners passes here; the number of corners is checked for INDIKAT in its own
  // test below.
  for (const Pixel& corner : truth.corners) {
    EXPECT_EQ(Colour(corner.x, corner.y), truth.curve_colour)
        << "corner at " << corner.x << "," << corner.y;
  }
}

// Pixels and values of every point agree with the three reference points (an affine map, which
// holds for slanted charts as well), so a point's values belong to where it is drawn.
TEST_P(SampleChart, CurvePointValuesMatchTheirPixels) {
  const TrueData truth = Truth();
  const Known& o = truth.refs.at("origin");
  const Known& a = truth.refs.at("abscissa");
  const Known& b = truth.refs.at("ordinate");
  for (const Known& point : truth.points) {
    // u and v are the shares along the two axes, and the pixel is the origin plus u times the
    // abscissa vector plus v times the ordinate vector. With the origin at (100,400), abscissa at
    // (500,386), ordinate at (114,100) and both shares 0.5, the point is expected at (307,243).
    const double u = Share(point.vx, o.vx, a.vx, truth.axes.at("x"));
    const double v = Share(point.vy, o.vy, b.vy, truth.axes.at("y"));
    const double x = o.pixel.x + u * (a.pixel.x - o.pixel.x) + v * (b.pixel.x - o.pixel.x);
    const double y = o.pixel.y + u * (a.pixel.y - o.pixel.y) + v * (b.pixel.y - o.pixel.y);
    // Points and reference points are whole pixels, so the computed place may miss by a fraction;
    // 1.5 pixels leaves room for that rounding.
    EXPECT_NEAR(point.pixel.x, x, 1.5) << point.vx << " " << point.vy;
    EXPECT_NEAR(point.pixel.y, y, 1.5) << point.vx << " " << point.vy;
  }
}

// The name becomes the end of the test's name, so it must be unique and hold only letters, digits
// and underscores.
std::string ChartName(const ::testing::TestParamInfo<ChartCase>& chart) {
  return chart.param.name;
}

// A new chart needs both its .PCX and its .txt in the sample folder, and the colour count given
// here also picks the display path in Show.
INSTANTIATE_TEST_SUITE_P(Charts, SampleChart,
                         ::testing::Values(ChartCase{"LINEAR", 16}, ChartCase{"LOGX", 16},
                                           ChartCase{"SLANTED", 16}, ChartCase{"LINE2", 2},
                                           ChartCase{"INDIKAT", 16}),
                         ChartName);

using SampleCharts = SampleMachine;

TEST_F(SampleCharts, LinearLoadsAPaletteOfItsOwn) {
  std::vector<int> standard, loaded;
  // A colour passes through two tables: the palette register gives a DAC index, and that entry
  // gives red, green and blue. Comparing the 48 final numbers notices a change in either table.
  auto read = [](std::vector<int>& into) {
    for (int i = 0; i < 16; ++i) {
      int r = 0, g = 0, b = 0;
      gfx::GetDacColour(gfx::GetPaletteRegister(i), r, g, b);
      into.insert(into.end(), {r, g, b});
    }
  };
  read(standard);
  picture::ShowPcxWithPalette("LINEAR.PCX");
  read(loaded);
  EXPECT_NE(loaded, standard);
}

TEST_F(SampleCharts, LogXHasALogarithmicAbscissaOverThreeDecades) {
  const TrueData truth = ReadTrueData(kSamples / "LOGX.txt");
  EXPECT_EQ(truth.axes.at("x"), "log");
  EXPECT_DOUBLE_EQ(truth.refs.at("abscissa").vx / truth.refs.at("origin").vx, 1000.0);
}

// The y difference is taken origin minus abscissa because rows count downwards, so a raised
// abscissa gives a positive angle. For example, 400 pixels across and 14 up is about 2.0 degrees.
TEST_F(SampleCharts, SlantedIsTurnedAboutTwoDegrees) {
  const TrueData truth = ReadTrueData(kSamples / "SLANTED.txt");
  const Known& o = truth.refs.at("origin");
  const Known& a = truth.refs.at("abscissa");
  const double degrees =
      std::atan2(o.pixel.y - a.pixel.y, a.pixel.x - o.pixel.x) * 180 / 3.14159265358979;
  EXPECT_NEAR(degrees, 2.0, 0.3);
}

// The loop for planimetry: unslanted, several hundred pixels across, and its corners, taken
// as a polygon, enclose the stated area (an inscribed polygon falls a little short of it).
TEST_F(SampleCharts, IndicatorLoopCornersEncloseItsArea) {
  const TrueData truth = ReadTrueData(kSamples / "INDIKAT.txt");
  const Known& o = truth.refs.at("origin");
  const Known& a = truth.refs.at("abscissa");
  const Known& b = truth.refs.at("ordinate");
  // Exactly level and upright axes let the area of one pixel be the plain product of the two axis
  // scales further down.
  EXPECT_EQ(a.pixel.y, o.pixel.y);
  EXPECT_EQ(b.pixel.x, o.pixel.x);
  ASSERT_GE(truth.corners.size(), 40u);
  EXPECT_LE(truth.corners.size(), 80u);
  int left = 640, right = -1;
  double twice_px = 0;
  for (size_t i = 0; i < truth.corners.size(); ++i) {
    const Pixel& p = truth.corners[i];
    const Pixel& q = truth.corners[(i + 1) % truth.corners.size()];
    // The shoelace sum gives twice the area, with a sign that depends on the direction round the
    // loop, hence the fabs later. The square (0,0), (10,0), (10,10), (0,10) sums to 200, so its
    // area is 100. The modulo above joins the last corner to the first.
    twice_px += double(p.x) * q.y - double(q.x) * p.y;
    left = std::min(left, p.x);
    right = std::max(right, p.x);
  }
  EXPECT_GE(right - left, 300);
  // Value units per pixel across times value units per pixel up, which holds for linear axes. If
  // 200 pixels span 10 units and 100 pixels span 5, one pixel is worth 0.05 * 0.05 = 0.0025.
  const double pixel_area =
      (a.vx - o.vx) / (a.pixel.x - o.pixel.x) * (b.vy - o.vy) / (o.pixel.y - b.pixel.y);
  const double corners_area = std::fabs(twice_px) / 2 * pixel_area;
  ASSERT_GT(truth.area, 0);
  // The polygon must be strictly smaller than the stated area, yet by no more than one percent.
  EXPECT_LT(corners_area, truth.area);
  EXPECT_NEAR(corners_area, truth.area, 0.01 * truth.area);
}

TEST_F(SampleCharts, StartPictureLeavesMenuAndStatusRowsFree) {
  int16_t valid = 0, width = 0, height = 0;
  int32_t colours = 0;
  picture::CheckPcxHeader("grafmess.pic", valid, width, height, colours);
  ASSERT_EQ(valid, 10);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  EXPECT_EQ(colours, 16);

  picture::ShowPcxBuffered("grafmess.pic");
  // The corner pixel lies in the top free row, so the count below demands that both free strips
  // have this one colour.
  const int background = Colour(0, 0);
  int row_pixels_off = 0;
  int drawn = 0;
  for (int y = 0; y < 480; ++y) {
    // The first and last 16 pixel rows are the first and thirtieth text rows of a 480-line screen.
    const bool free_row = y < 16 || y >= 464;
    for (int x = 0; x < 640; ++x) {
      const bool differs = Colour(x, y) != background;
      row_pixels_off += free_row && differs;
      drawn += !free_row && differs;
    }
  }
  EXPECT_EQ(row_pixels_off, 0);
  EXPECT_GT(drawn, 20000) << "the start picture should carry its title and instructions";
}

}  // namespace
