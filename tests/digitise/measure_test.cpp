/*
 * Plays scripted input into a measuring series and checks the table it writes, the marks on the
 * screen and the messages. The clicks and keys are queued before MeasurePoints is called, since
 * the call takes them as the virtual clock advances and returns only when the series is over.
 * Picks become values through the calibration set by the fixture or the test, go line by line into
 * TABELLE.TMP and, after Escape, into a file under a typed name. A complete script therefore ends
 * with Escape, the name and the Enter that closes the confirmation.
 */
#include "digitise/commands.h"
#include "digitise/digitise_fixture.h"
#include "digitise/marks.h"
#include "digitise/points_table.h"
#include "hw/dos_drive.h"
#include "support/drive_faults.h"

namespace digitise_test {
namespace {

struct LineCase {
  int number;
  float x, y;
  const char* bytes;
};

class TableLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(TableLineTest, WritesEveryNumberFollowedByOneBlankAndEndsWithCrLf) {
  const LineCase& c = GetParam();
  EXPECT_EQ(digitise::TableLine(c.number, c.x, c.y), c.bytes);
}

// Positive numbers carry a blank where -1.5 has its minus, which is why two blanks separate 5 and
// 50. A fraction loses the zero before its point, and 12345678 is rounded to seven digits with an
// exponent.
INSTANTIATE_TEST_SUITE_P(Examples, TableLineTest,
                         testing::Values(LineCase{1, 5, 50, " 1  5  50 \r\n"},
                                         LineCase{12, -1.5f, 0.25f, " 12 -1.5  .25 \r\n"},
                                         LineCase{3, 0.5f, 12345678, " 3  .5  1.234568E+07 \r\n"}),
                         [](const auto& row) {
                           return "Point" + std::to_string(row.param.number);
                         });

class MeasureTest : public DigitiseTest {
 protected:
  // A pick follows 0.3 s after the announcement of 0.25 s: clicks a second apart.
  MeasureTest() {
    digitise::Calibration() = LinearExample();
    Pace(1000);
  }
};

TEST_F(MeasureTest, ThreePointsGoIntoTheTableAndAreSavedUnderTheTypedName) {
  // Worked by hand: x is (300 - 100) / 400 * 10 = 5. Row 225 lies 479 - 225 = 254 above the
  // bottom, so y is (254 - 79) / 350 * 100 = 50, and one row lower gives 49.7. The pick at (639,
  // 0) lies beyond both calibration points and is extrapolated.
  Click(300, 225);
  Click(300, 226);
  Click(639, 0);
  Key(27);
  Type("messung1\r");
  Key('\r');  // the confirmation
  digitise::MeasurePoints();

  const std::string table = ReadFile("TABELLE.TMP");
  EXPECT_EQ(table, " 1  5  50 \r\n 2  5  49.7 \r\n 3  13.48  114.3 \r\n");
  EXPECT_EQ(ReadFile("MESSUNG1.DAT"), table);
  EXPECT_TRUE(Logged(1, 1, " 5; 50      1.Diagrammpunkt"));
  EXPECT_TRUE(Logged(1, 1, " 13.48; 114.3      3.Diagrammpunkt"));
  // The confirmation at row 20, wrapped at 34 characters.
  EXPECT_TRUE(Logged(320, 23, "Datenfile im aktuellen Verzeichnis"));
  EXPECT_TRUE(Logged(336, 23, "gesichert unter: MESSUNG1.DAT"));
}

TEST_F(MeasureTest, MarksArePlusSignsWhoseCentreKeepsItsColourAndASecondMarkRemovesIt) {
  Click(200, 100);
  Key(27);
  Type("a\r");
  Key('\r');
  digitise::MeasurePoints();
  // The picture is shown afresh: plain colour 15.
  EXPECT_EQ(Pixel(196, 100), 15 ^ 3);
  // The arms reach four pixels from the centre, so 204 is changed from 15 to 12 and 205 is not.
  EXPECT_EQ(Pixel(204, 100), 15 ^ 3);
  EXPECT_EQ(Pixel(200, 96), 15 ^ 3);
  EXPECT_EQ(Pixel(200, 104), 15 ^ 3);
  EXPECT_EQ(Pixel(200, 100), 15);
  EXPECT_EQ(Pixel(205, 100), 15);

  // The first run moved the clock on, so the new events must count from the present.
  FromNow();
  Click(200, 100);
  Click(200, 100);
  Key(27);
  Type("b\r");
  Key('\r');
  digitise::MeasurePoints();
  // The second mark cancels the first on the screen, yet both picks stay in the table.
  EXPECT_EQ(Pixel(196, 100), 15);
  EXPECT_EQ(ReadFile("TABELLE.TMP"), " 1  2.5  85.7 \r\n 2  2.5  85.7 \r\n");
}

TEST_F(MeasureTest, EscapeAtTheFirstPickLeavesAnEmptyTableAndNoDialogAlsoInTheNextRun) {
  // The old content shows that the table is emptied even when no point is picked.
  WriteFile("TABELLE.TMP", "old");
  Key(27);
  digitise::MeasurePoints();
  EXPECT_EQ(ReadFile("TABELLE.TMP"), "");
  EXPECT_FALSE(LogContains("Diagrammdaten sichern"));

  // The Escape that ended this run does not end the next one at once.
  FromNow();
  Click(300, 225);
  Key(27);
  Type("next\r");
  Key('\r');
  digitise::MeasurePoints();
  EXPECT_EQ(ReadFile("TABELLE.TMP"), " 1  5  50 \r\n");
  EXPECT_EQ(ReadFile("NEXT.DAT"), " 1  5  50 \r\n");
}

TEST_F(MeasureTest, TableThatCannotBeCreatedIsReportedAndNothingIsPicked) {
  test::FaultsOf(pc().drive()).FailCreates(true);
  Key('\r');
  digitise::MeasurePoints();
  EXPECT_TRUE(LogContains("Die Punktetabelle TABELLE.TMP"));
  EXPECT_FALSE(Exists("TABELLE.TMP"));
  // The one Enter was used up by the message.
  EXPECT_FALSE(host().events_pending());
}

TEST_F(MeasureTest, FullDiskEndsTheSeriesWithAMessageAndNoSaveDialog) {
  // The lines take 12 and 14 bytes, so the budget runs out inside the second.
  test::FaultsOf(pc().drive()).LimitWrites(15);  // the first line fits, the second does not
  Click(300, 225);
  Click(300, 226);
  Key('\r');
  digitise::MeasurePoints();
  EXPECT_TRUE(LogContains("Die Punktetabelle TABELLE.TMP"));
  EXPECT_FALSE(LogContains("Diagrammdaten sichern"));
}

// The clock starts 0.15 s before midnight: the pause before the first pick runs across it.
class MidnightTest : public DigitiseTest {
 protected:
  MidnightTest() : DigitiseTest(true, 86400 - 0.15) {
    digitise::Calibration() = LinearExample();
    Pace(1000);
  }
};

TEST_F(MidnightTest, PausesEndAcrossMidnight) {
  Move(299, 225);
  // The arrow key moves the pointer from 299 to 300, so Enter picks the point worth 5 and 50.
  Scan(hw::scan::kRight);
  Key('\r');
  Click(300, 226);
  Key(27);
  Type("mitte\r");
  Key('\r');
  digitise::MeasurePoints();
  EXPECT_EQ(ReadFile("MITTE.DAT"), " 1  5  50 \r\n 2  5  49.7 \r\n");
}

TEST_F(MeasureTest, MarksAtTheScreenEdgeAreCutAndTouchNothingBeyondTheScreen) {
  const auto offscreen = [this] {
    std::vector<uint32_t> planes;
    // At 80 bytes a row, 480 rows fill the offsets below 38400.
    for (int offset = 38400; offset < 65536; ++offset) planes.push_back(Planes(offset));
    return planes;
  };
  const auto before = offscreen();
  digitise::MarkPoint(0, 0);
  digitise::MarkPoint(639, 479);
  digitise::MarkMeasuredPoint(0, 479);
  digitise::MarkMeasuredPoint(639, 0);
  EXPECT_EQ(offscreen(), before);
  EXPECT_EQ(Pixel(0, 15), 2);
  EXPECT_EQ(Pixel(15, 0), 2);
  EXPECT_EQ(Pixel(1, 1), 0);
  EXPECT_EQ(Pixel(639, 464), 2);
  EXPECT_EQ(Pixel(4, 479), 3);
  EXPECT_EQ(Pixel(639, 4), 3);
}

TEST_F(NoMouseTest, MeasuringWorksFromTheKeyboardAlone) {
  digitise::Calibration() = LinearExample();
  // The first Down leads to row 225, and the second goes on from that pick to row 226.
  digitise::LastPick() = {300, 224};
  Scan(hw::scan::kDown);
  Key('\r');
  Scan(hw::scan::kDown);
  Key('\r');
  Key(27);
  Type("keys\r");
  Key('\r');
  digitise::MeasurePoints();
  EXPECT_EQ(ReadFile("KEYS.DAT"), " 1  5  50 \r\n 2  5  49.7 \r\n");
}

}  // namespace
}  // namespace digitise_test
