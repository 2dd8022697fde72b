/*
 * Checks the conversion from screen pixels to diagram values by DiagramX and DiagramY for linear,
 * logarithmic and slanted axes, then for calibrations without a usable scale. Both functions read
 * the global Calibration(), so each test assigns it before converting, and the tests of undefined
 * cases reset it at their end to leave nothing behind for others.
 */
#include "digitise/transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "digitise/calibration.h"
#include "support/case_name.h"

namespace digitise {
namespace {

// Origin (100, 400), abscissa point (500, 400), ordinate point (100, 50).
CalibrationRecord Straight(float left, float right, float lower, float upper, int16_t log_x) {
  CalibrationRecord c;
  c.OriginX = 100;
  c.AbscissaX = 500;
  // Heights count upwards from the bottom row: 479 - 400 = 79 for the origin and 479 - 50 = 429
  // for the ordinate point.
  c.OriginUp = 79;
  c.OrdinateUp = 429;
  c.LeftValue = left;
  c.RightValue = right;
  c.LowerValue = lower;
  c.UpperValue = upper;
  c.LogAbscissa = log_x;
  return c;
}

CalibrationRecord Slanted() {
  // Origin (100, 400), abscissa point (500, 380), ordinate point (90, 50).
  CalibrationRecord c = Straight(0, 10, 0, 100, 0);
  // The abscissa rises 20 pixels over 400, a slope of 0.05, and the ordinate leans 10 pixels to
  // the left over 350.
  c.AbscissaSlope = static_cast<float>(400 - 380) / static_cast<float>(500 - 100);
  c.OrdinateLean = static_cast<float>(100 - 90) / static_cast<float>(400 - 50);
  return c;
}

struct Case {
  const char* name;
  CalibrationRecord calibration;
  int16_t x, y;
  float want_x, want_y;
};

class TransformTest : public testing::TestWithParam<Case> {};

TEST_P(TransformTest, GivesTheDiagramValues) {
  const Case& c = GetParam();
  Calibration() = c.calibration;
  float x = 0, y = 0;
  // The result comes back twice, as return value and through the reference, and both must agree.
  // DiagramY takes the row first and the column second.
  EXPECT_FLOAT_EQ(DiagramX(c.x, c.y, x), c.want_x) << c.name;
  EXPECT_FLOAT_EQ(DiagramY(c.y, c.x, y), c.want_y) << c.name;
  EXPECT_FLOAT_EQ(x, c.want_x);
  EXPECT_FLOAT_EQ(y, c.want_y);
}

const CalibrationRecord kLinear = Straight(0, 10, 0, 100, 0);
const CalibrationRecord kWide = Straight(0, 800, 0, 100, 0);
const CalibrationRecord kLog = Straight(1, 1000, 0, 100, 1);

// On the logarithmic axis 400 pixels cover three decades, so column 300 gives 10^(200 / 400 * 3) =
// 31.62. In the slanted case (300, 215) is 185 rows above the origin; the slope takes off 0.05 *
// 200 = 10, leaving 175 / 350 * 100 = 50, and the lean adds about 5.3 columns, so x is 205.3 / 400
// * 10 = 5.13.
INSTANTIATE_TEST_SUITE_P(
    Examples, TransformTest,
    testing::Values(Case{"linear centre", kLinear, 300, 225, 5, 50},
                    Case{"linear one row lower", kLinear, 300, 226, 5, 49.7f},
                    Case{"linear corner", kLinear, 639, 0, 13.48f, 114.3f},
                    Case{"linear origin", kLinear, 100, 400, 0, 0},
                    Case{"linear abscissa point", kLinear, 500, 400, 10, 0},
                    Case{"linear ordinate point", kLinear, 100, 50, 0, 100},
                    Case{"linear left of the ordinate", kLinear, 60, 440, -1, -11.4f},
                    Case{"right value 800", kWide, 301, 225, 402, 50},
                    Case{"log m = 1000", kLog, 233, 300, 9.943f, 28.6f},
                    Case{"log m = 100", kLog, 300, 225, 31.62f, 50},
                    Case{"log m = 10", kLog, 433, 225, 314.4f, 50},
                    Case{"log abscissa point", kLog, 500, 400, 1000, 0},
                    Case{"slanted", Slanted(), 300, 215, 5.13f, 50},
                    Case{"slanted abscissa point", Slanted(), 500, 380, 10.01f, 0}),
    [](const auto& param_info) { return test::CaseName(param_info.param.name); });

TEST(TransformUndefined, ZeroScaleAndBadLogarithmsGiveTheReferenceInWholeNumbers) {
  Calibration() = {};  // before any calibration every span and value is 0
  float v = 1;
  EXPECT_EQ(DiagramX(320, 240, v), 0);
  EXPECT_EQ(DiagramY(240, 320, v), 0);

  Calibration() = Straight(0, 10, 7.6f, 7.6f, 0);  // equal ordinate values
  // Equal end values leave no scale to convert with, so the reference value 7.6 is returned,
  // rounded to 8.
  EXPECT_EQ(DiagramY(240, 320, v), 8);

  Calibration() = Straight(-5, 1000, 0, 100, 1);  // logarithm of a negative reference
  EXPECT_EQ(DiagramX(320, 240, v), -5);
  Calibration() = {};
}

TEST(TransformUndefined, OverflowingValuesEndAndStayDefined) {
  CalibrationRecord c = Straight(0, 3e38f, 0, 100, 0);
  Calibration() = c;
  float v = 0;
  // Column 639 lies beyond the abscissa point: 539 / 400 * 3e38 is about 4e38, more than a float
  // can hold. Only NaN is ruled out here.
  DiagramX(639, 0, v);
  EXPECT_FALSE(std::isnan(v));

  // The ratio of the end values is 1e60, also outside the range of a float, and column 0 extends
  // the axis another 15 decades below 1e-30.
  c = Straight(1e-30f, 1e30f, 0, 100, 1);
  Calibration() = c;
  DiagramX(0, 0, v);
  EXPECT_FALSE(std::isnan(v));
  Calibration() = {};
}

}  // namespace
}  // namespace digitise
