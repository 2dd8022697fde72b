/*
 * Checks the calibration command and its dialog by queueing keys and clicks first and then running
 * the command, which consumes them. The results are read from the shared Calibration() record, the
 * log of drawn text and the screen's pixels. Tests of the whole command pick three points before
 * the fields; the dialog tests start from LinearExample() and skip the picks. Where a test ends by
 * asking for pending events, it proves that the dialog took exactly the queued steps, no fewer.
 */
#include "digitise/calibration.h"
#include "digitise/calibration_dialog.h"
#include "digitise/commands.h"
#include "digitise/digitise_fixture.h"
#include "hw/keyboard.h"

namespace digitise_test {
namespace {

using digitise::Calibration;
using digitise::CalibrationRecord;

// Has to fit on the first wrapped row of the message box, because the log holds the box row by
// row.
constexpr const char* kInstructionsStart = "Bitte setzen Sie drei Referenzpunkte zur";

// Counts lines, not occurrences. With the start of the instructions as `part`, the result is how
// often the procedure began.
int Count(const std::vector<std::string>& log, const std::string& part) {
  int n = 0;
  for (const std::string& line : log) n += line.find(part) != std::string::npos ? 1 : 0;
  return n;
}

class CalibrateTest : public DigitiseTest {
 protected:
  // The instructions wait for Enter; each pick is followed by a pause of 0.5 s.
  void PickThree(int x0, int y0, int x1, int y1, int x2, int y2) {
    Pace(1000);
    Key('\r');
    Click(x0, y0);
    Click(x1, y1);
    Click(x2, y2);
    Pace(100);
  }
  // A full pass takes seven Enters: four reference values, two division fields and the final
  // confirmation.
  void EnterFields(int count) {
    for (int i = 0; i < count; ++i) Key('\r');
  }
};

TEST_F(CalibrateTest, ReferencePointsAndTypedValuesMakeTheRecord) {
  PickThree(100, 400, 500, 400, 100, 50);
  Type("0\r10\r0\r100\r\r\r\r");
  digitise::Calibrate();
  const CalibrationRecord& c = Calibration();
  EXPECT_EQ(c.OriginX, 100);
  // Heights count upwards from the bottom row 479: 479 - 400 = 79 here, and 479 - 50 = 429 for the
  // ordinate point.
  EXPECT_EQ(c.OriginUp, 79);
  EXPECT_EQ(c.AbscissaX, 500);
  EXPECT_EQ(c.OrdinateUp, 429);
  EXPECT_EQ(c.LeftValue, 0);
  EXPECT_EQ(c.RightValue, 10);
  EXPECT_EQ(c.LowerValue, 0);
  EXPECT_EQ(c.UpperValue, 100);
  EXPECT_EQ(c.LogAbscissa, 0);
  EXPECT_EQ(c.LogOrdinate, 0);
  EXPECT_EQ(c.AbscissaSlope, 0);
  EXPECT_EQ(c.OrdinateLean, 0);
  // The origin's mark: green with black edges, left on the picture beside the panel.
  EXPECT_EQ(Pixel(100, 410), 2);
  EXPECT_EQ(Pixel(99, 410), 0);
  EXPECT_EQ(Pixel(101, 410), 0);
  // The mark ends above this row, 16 pixels below the origin.
  EXPECT_EQ(Pixel(100, 416), DigitiseTest::kPictureColour);
  EXPECT_TRUE(Logged(96, 20, "linker  Diagrammreferenzwert:"));
  EXPECT_EQ(Count(Log(), kInstructionsStart), 1);
}

TEST_F(CalibrateTest, SlantedPointsGiveTheSlopeAndTheLean) {
  PickThree(100, 400, 500, 380, 90, 50);
  EnterFields(7);
  digitise::Calibrate();
  // The abscissa point lies 20 rows above the origin over 400 columns: 20 / 400 = 0.05.
  EXPECT_FLOAT_EQ(Calibration().AbscissaSlope, 0.05f);
  // The ordinate point lies 10 columns left of the origin over 350 rows: 10 / 350 = 0.02857143.
  EXPECT_FLOAT_EQ(Calibration().OrdinateLean, 0.02857143f);
  EXPECT_EQ(Calibration().OrdinateUp, 429);
}

struct SpacingCase {
  const char* name;
  int abscissa_x;
  int ordinate_y;
  bool accepted;
};

class PointTest : public CalibrateTest, public testing::WithParamInterface<SpacingCase> {};

TEST_P(PointTest, PointsCloserThan21PixelsStartTheProcedureAgain) {
  const SpacingCase& s = GetParam();
  PickThree(100, 400, s.abscissa_x, 400, 100, s.ordinate_y);
  // A refused set shows the instructions again, so the second round needs its own Enter before its
  // three clicks.
  if (!s.accepted) PickThree(100, 400, 500, 400, 100, 50);
  EnterFields(7);
  digitise::Calibrate();
  EXPECT_EQ(Count(Log(), kInstructionsStart), s.accepted ? 1 : 2);
  EXPECT_EQ(Calibration().AbscissaX, s.accepted ? s.abscissa_x : 500);
  EXPECT_FALSE(host().events_pending());
}

// Each limit is tested from both sides: 120 - 100 = 20 is refused and 121 - 100 = 21 accepted,
// likewise 400 - 380 and 400 - 379. WrongOrder is 50 pixels away but to the left, so the distance
// counts with its sign.
INSTANTIATE_TEST_SUITE_P(Spacings, PointTest,
                         testing::Values(SpacingCase{"Abscissa20", 120, 300, false},
                                         SpacingCase{"Abscissa21", 121, 300, true},
                                         SpacingCase{"Ordinate20", 300, 380, false},
                                         SpacingCase{"Ordinate21", 300, 379, true},
                                         SpacingCase{"WrongOrder", 50, 300, false}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(CalibrateTest, EscapeDuringThePicksLeavesAndKeepsTheEarlierCalibration) {
  Calibration() = LinearExample();
  Pace(1000);
  Key('\r');
  // Had this pick been stored at once, OriginX would be 120 and OriginUp 479 - 410 = 69. The
  // record may change only after the picks are complete.
  Click(120, 410);
  Key(27);
  digitise::Calibrate();
  const CalibrationRecord want = LinearExample();
  EXPECT_EQ(Calibration().OriginX, want.OriginX);
  EXPECT_EQ(Calibration().OriginUp, want.OriginUp);
  EXPECT_EQ(Calibration().RightValue, want.RightValue);
  EXPECT_FALSE(LogContains("Diagrammreferenzwert"));
  EXPECT_FALSE(host().events_pending());
}

class DialogTest : public DigitiseTest {
 protected:
  DialogTest() {
    Pace(100);
    Calibration() = LinearExample();
  }
};

TEST_F(DialogTest, OpensWithTheStoredValuesAndEvaluatesEveryFieldLeftForward) {
  Type("1,5\r");    // a comma ends the number
  // Typing replaces characters in place, so " 10" becomes ".50", which still reads as 0.5.
  Type(".5\r");     // shown without a leading zero
  Type("1 000\r");  // a blank inside the digits is skipped
  Type("abc\r");    // no number
  Type("\r\r\r");
  digitise::RunCalibrationDialog();
  EXPECT_TRUE(Logged(96, 53, " 0        "));
  EXPECT_TRUE(Logged(128, 53, " 10       "));
  EXPECT_TRUE(Logged(240, 48, "LINEAR         "));
  EXPECT_EQ(Calibration().LeftValue, 1);
  EXPECT_EQ(Calibration().RightValue, 0.5f);
  EXPECT_EQ(Calibration().LowerValue, 1000);
  EXPECT_EQ(Calibration().UpperValue, 0);
  EXPECT_TRUE(Logged(128, 53, " .5       "));
}

// The typed 7 would make LeftValue 7 if Up evaluated the field. A single Enter then closes the
// dialog from the final confirmation.
TEST_F(DialogTest, UpInTheFirstFieldGoesToTheFinalConfirmationWithoutEvaluating) {
  Type("7");
  Scan(hw::scan::kUp);
  Type("\r");
  digitise::RunCalibrationDialog();
  EXPECT_EQ(Calibration().LeftValue, 0);
  EXPECT_FALSE(host().events_pending());
}

TEST_F(DialogTest, UpStepsBackAndAFieldLeftWithUpIsEvaluatedWhenLeftForward) {
  Type("\r");  // F1
  Type("2");   // F2 (" 10" overwritten from the first place), back to F1, forward again
  Scan(hw::scan::kUp);
  Type("\r\r\r\r\r\r\r");
  digitise::RunCalibrationDialog();
  // The 2 replaces the leading blank of " 10", giving "210". The field keeps that text while the
  // cursor is in F1, and the second pass evaluates it.
  EXPECT_EQ(Calibration().RightValue, 210);
  EXPECT_FALSE(host().events_pending());
}

TEST_F(DialogTest, FinalConfirmationDoesNotEvaluateTheOrdinateDivision) {
  // With a lower value of 0 a logarithmic ordinate would fall back to linear anyway, and the test
  // would pass without proving anything.
  Calibration().LowerValue = 1;
  Type("\r\r\r\r\r\r");
  Type("log\r");
  digitise::RunCalibrationDialog();
  EXPECT_EQ(Calibration().LogOrdinate, 0);
}

// The division field is not visited after LeftValue becomes 0, so the fallback to linear has to
// happen when the dialog ends, not only when that field is left.
TEST_F(DialogTest, LogarithmicAxisCannotEndWithAReferenceValueBelowOrAtZero) {
  Calibration().LeftValue = 1;
  Calibration().RightValue = 1000;
  Calibration().LogAbscissa = 1;
  Type("0 \r");         // F1 (" 1" overwritten) evaluated: LeftValue 0
  Scan(hw::scan::kUp);  // F2 back to F1
  Scan(hw::scan::kUp);  // F1 to the final confirmation, past both division fields
  Type("\r");
  digitise::RunCalibrationDialog();
  EXPECT_EQ(Calibration().LeftValue, 0);
  EXPECT_EQ(Calibration().LogAbscissa, 0);
  EXPECT_TRUE(Logged(240, 48, "LINEAR         "));
}

TEST_F(DialogTest, UnchangedValueLongerThanItsFieldKeepsItsStoredValue) {
  // The ten-column field shows this as " 1.234568E", which would read back as a different number.
  // An untouched field must therefore not be evaluated from its text. The value is below 2^24, so
  // a float holds it exactly.
  Calibration().UpperValue = 12345678;
  Type("\r\r\r\r\r\r\r");
  digitise::RunCalibrationDialog();
  EXPECT_EQ(Calibration().UpperValue, 12345678);
  EXPECT_EQ(Calibration().RightValue, 10);
}

struct DivisionCase {
  const char* name;
  int16_t flag_before;
  // Goes into LeftValue, the lower end of the abscissa.
  float lower;
  const char* typed;  // in the abscissa division field
  int16_t want;
};

class DivisionTest : public DialogTest, public testing::WithParamInterface<DivisionCase> {};

// Four Enters lead to the abscissa division, and three more leave it, the ordinate division and
// the confirmation. Typing "log" over LINEAR leaves "logEAR", which does not start with linear and
// so means logarithmic; "linear" over LOGARITHMISCH counts despite the letters left behind it.
TEST_P(DivisionTest, LinearOnlyWhenTheTextStartsWithLinear) {
  const DivisionCase& d = GetParam();
  Calibration().LeftValue = d.lower;
  // Positive in every case, so that only LeftValue decides whether a logarithmic axis is possible.
  Calibration().RightValue = 1000;
  Calibration().LogAbscissa = d.flag_before;
  Type("\r\r\r\r");
  Type(d.typed);
  Type("\r\r\r");
  digitise::RunCalibrationDialog();
  EXPECT_EQ(Calibration().LogAbscissa, d.want);
}

INSTANTIATE_TEST_SUITE_P(
    Divisions, DivisionTest,
    testing::Values(DivisionCase{"LowerCaseLinear", 1, 1, "linear", 0},
                    DivisionCase{"Log", 0, 1, "log", 1},
                    DivisionCase{"LogWithNonPositiveValueFallsBack", 0, 0, "log", 0},
                    DivisionCase{"LogWithNegativeValueFallsBack", 0, -2, "log", 0},
                    DivisionCase{"LinearKeptAsItWas", 0, 1, "", 0},
                    DivisionCase{"LogarithmicKeptAsItWas", 1, 1, "", 1}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(DialogTest, BlankDivisionFieldIsLogarithmic) {
  // The example's 0 would force the axis back to linear.
  Calibration().LeftValue = 1;
  Type("\r\r\r\r");
  // Six deletions, one for each letter of LINEAR.
  for (int i = 0; i < 6; ++i) Scan(hw::scan::kDelete);
  Type("\r\r\r");
  digitise::RunCalibrationDialog();
  EXPECT_EQ(Calibration().LogAbscissa, 1);
  EXPECT_TRUE(Logged(240, 48, "LOGARITHMISCH  "));
}

}  // namespace
}  // namespace digitise_test
