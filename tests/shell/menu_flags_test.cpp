/*
 * Checks which menu entries are selectable for a given picture, calibration and manual. Each case
 * fills the conditions, lets DecideMenuFlags work on a table full of leftovers, and compares the
 * low bytes, where 0 means selectable and 1 disabled. The high bytes belong to the hot letters and
 * must come through unchanged.
 */
#include "shell/menu_flags.h"

#include <gtest/gtest.h>

namespace {

struct Cell {
  int row, column;
};
// The cells the loop decides, in the order of the expected values below.
constexpr Cell kManual{2, 1}, kCalibrate{1, 2}, kRecolour{2, 3}, kMeasure{2, 2}, kPlanimeter{3, 2},
    kFormat{1, 3};

struct FlagsCase {
  const char* name;
  const char* picture;
  float left, right;
  int16_t log_abscissa, log_ordinate;
  bool manual;
  // Low bytes of manual, calibrate, recolour, measure, planimeter.
  int expected[5];
};

class MenuFlagsDecision : public testing::TestWithParam<FlagsCase> {};

int Low(const ui::MenuFlagsTable& flags, Cell c) {
  return flags[static_cast<size_t>(c.row)][static_cast<size_t>(c.column)] & 0xFF;
}

TEST_P(MenuFlagsDecision, DecidesTheSelectableEntries) {
  const FlagsCase& c = GetParam();
  shell::MenuConditions conditions;
  conditions.picture = c.picture;
  conditions.calibration.LeftValue = c.left;
  conditions.calibration.RightValue = c.right;
  conditions.calibration.LogAbscissa = c.log_abscissa;
  conditions.calibration.LogOrdinate = c.log_ordinate;
  conditions.manual_present = c.manual;

  // Hot letter positions in the high bytes, leftovers of an earlier pass in the low bytes.
  ui::MenuFlagsTable flags{};
  // With 3 above and 1 below, both kinds of mistake show: a cell made selectable must read 0x0300,
  // so neither a stale 1 nor a lost hot letter can pass.
  for (auto& row : flags) row.fill(0x0301);
  shell::DecideMenuFlags(conditions, flags);

  EXPECT_EQ(Low(flags, kManual), c.expected[0]);
  EXPECT_EQ(Low(flags, kCalibrate), c.expected[1]);
  EXPECT_EQ(Low(flags, kRecolour), c.expected[2]);
  EXPECT_EQ(Low(flags, kMeasure), c.expected[3]);
  EXPECT_EQ(Low(flags, kPlanimeter), c.expected[4]);
  EXPECT_EQ(Low(flags, kFormat), 1);
  EXPECT_EQ(flags[1][0], 0x0300) << "the system menu's choice";
  EXPECT_EQ(flags[0][1], 0x0300) << "no gap in front of Datei";
  for (size_t row = 0; row < flags.size(); ++row) {
    for (size_t column = 0; column < flags[row].size(); ++column) {
      EXPECT_EQ(flags[row][column] >> 8, 3) << "hot letter of " << row << ", " << column;
    }
  }
  EXPECT_EQ(flags[4][2], 0x0301) << "undecided cells keep their value";
}

// A name counts as a chosen picture only with the ending in capitals: "bild1.pcx" and the bare
// "PCX" get the same flags as the start picture. Measuring also needs two different abscissa
// values, so 0 to 10 opens it while 5 and 5 do not. A logarithmic axis, either one, closes the
// planimeter but leaves measuring open: 1 to 100 with LogAbscissa set gives measure 0, planimeter
// 1.
INSTANTIATE_TEST_SUITE_P(
    Table, MenuFlagsDecision,
    testing::Values(
        FlagsCase{"StartPicture", "grafmess.pic", 0, 0, 0, 0, false, {1, 1, 1, 1, 1}},
        FlagsCase{"StartPictureInCapitals", "GRAFMESS.PIC", 0, 0, 0, 0, true, {0, 1, 1, 1, 1}},
        FlagsCase{"ChosenPcx", "BILD1.PCX", 0, 0, 0, 0, true, {0, 0, 0, 1, 1}},
        FlagsCase{"LowerCasePcx", "bild1.pcx", 0, 0, 0, 0, false, {1, 1, 1, 1, 1}},
        FlagsCase{"ShortName", "PCX", 0, 0, 0, 0, false, {1, 1, 1, 1, 1}},
        FlagsCase{"CalibratedLinear", "BILD1.PCX", 0, 10, 0, 0, false, {1, 0, 0, 0, 0}},
        FlagsCase{"EqualAbscissaValues", "BILD1.PCX", 5, 5, 0, 0, false, {1, 0, 0, 1, 1}},
        FlagsCase{"LogAbscissa", "BILD1.PCX", 1, 100, 1, 0, false, {1, 0, 0, 0, 1}},
        FlagsCase{"LogOrdinate", "BILD1.PCX", -1, 1, 0, 1, false, {1, 0, 0, 0, 1}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
