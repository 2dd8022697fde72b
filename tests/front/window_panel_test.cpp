// What the panel beside the picture shows, followed through the program's own commands: the
// hint through the calibration's steps, the points as measuring takes them, and the values
// at the pointer as measuring writes them.
#include <sstream>

#include "digitise/commands.h"
#include "digitise/digitise_fixture.h"
#include "front/window_panel_watch.h"
#include "hw/mouse_driver.h"
#include "status/status.h"

namespace front {
namespace {

using digitise_test::LinearExample;

// Splits at semicolons as well as white space, so two texts compare equal when they hold the same
// numbers in a different layout: " 1  5  50 " and "1;5;50" both give 1, 5 and 50.
std::vector<std::string> Words(std::string text) {
  for (char& c : text) {
    if (c == ';') c = ' ';
  }
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

class PanelWatchTest : public digitise_test::DigitiseTest {
 protected:
  PanelWatchTest() { Pace(1000); }

  // The status as the main loop sets it while it carries out this command.
  static void Running(status::Command command) { status::Writable().command = command; }
  std::string Hint() { return hw::Utf8FromCp437(watch_.Content(pc(), false).hint); }

  PanelWatch watch_;
};

TEST_F(PanelWatchTest, HintFollowsTheCalibrationsSteps) {
  Running(status::Command::kCalibrate);
  std::vector<std::string> hints;
  const auto note = [&] { hints.push_back(Hint()); };
  Check(note);
  Key('\r');
  Check(note);
  Click(100, 400);
  Check(note);
  Click(500, 400);
  Check(note);
  Key(27);
  digitise::Calibrate();
  EXPECT_EQ(hints, (std::vector<std::string>{"Anleitung lesen, Enter weiter",
                                             "Ursprung (links unten) anklicken (1 von 3)",
                                             "Abszisse (rechts unten) anklicken (2 von 3)",
                                             "Ordinate (links oben) anklicken (3 von 3)"}));
  Running(status::Command::kNone);
  EXPECT_EQ(Hint(), "Menü: Maus oder Alt und Pfeiltasten");
}

TEST_F(PanelWatchTest, PointsShowAsTakenAndValuesAreThoseMeasuringWrites) {
  digitise::Calibration() = LinearExample();
  Running(status::Command::kMeasure);
  std::vector<std::vector<std::string>> lists;
  std::string saving;
  Click(300, 225);
  Check([&] { lists.push_back(watch_.Content(pc(), true).points); });
  Click(300, 226);
  Check([&] { lists.push_back(watch_.Content(pc(), true).points); });
  Key(27);
  Check([&] { saving = Hint(); });
  Type("messung1\r");
  Key('\r');
  digitise::MeasurePoints();

  EXPECT_EQ(lists, (std::vector<std::vector<std::string>>{{" 1  5  50 "},
                                                          {" 1  5  50 ", " 2  5  49.7 "}}));
  EXPECT_EQ(saving, "Dateinamen eingeben, Enter sichert");
  // The values at each measured pixel are the numbers its table line holds.
  const struct {
    int x, y;
    size_t line;
  } points[] = {{300, 225, 0}, {300, 226, 1}};
  const PanelContent after = watch_.Content(pc(), true);
  ASSERT_EQ(after.points.size(), 2u);
  for (const auto& p : points) {
    pc().mouse().HostMove(p.x, p.y);
    const PanelContent content = watch_.Content(pc(), false);
    ASSERT_TRUE(content.values);
    std::vector<std::string> table = Words(after.points[p.line]);
    table.erase(table.begin());  // the point's number
    EXPECT_EQ(Words(*content.values), table) << p.x << "," << p.y;
  }
  digitise::Calibration() = {};
  EXPECT_FALSE(watch_.Content(pc(), false).values) << "values without a calibration";
}

// The program holds a calibration when measuring is available: the x reference values differ.
// Before that (the picks made, the values still to come) the panel shows no values.
TEST_F(PanelWatchTest, ValuesOnlyWhileMeasuringIsAvailable) {
  digitise::CalibrationRecord picked = LinearExample();
  picked.LeftValue = picked.RightValue = picked.LowerValue = picked.UpperValue = 0;
  digitise::CalibrationRecord equal = LinearExample();
  equal.LeftValue = equal.RightValue = 5;
  const struct {
    const char* name;
    digitise::CalibrationRecord record;
    bool values;
  } cases[] = {{"at program start", {}, false},
               {"points picked, values not yet typed", picked, false},
               {"equal x reference values", equal, false},
               {"calibrated", LinearExample(), true}};
  pc().mouse().HostMove(300, 225);
  for (const auto& c : cases) {
    digitise::Calibration() = c.record;
    EXPECT_EQ(watch_.Content(pc(), false).values.has_value(), c.values) << c.name;
  }
  digitise::Calibration() = {};
}

// The save dialog's boxes each say what they wait for: the name, the overwrite question, the
// confirmation.
TEST_F(PanelWatchTest, HintFollowsTheSaveDialogsBoxes) {
  test::WriteText(folder_ / "MESSUNG1.DAT", "old\r\n");
  digitise::Calibration() = LinearExample();
  Running(status::Command::kMeasure);
  std::vector<std::string> hints;
  const auto note = [&] { hints.push_back(Hint()); };
  Click(300, 225);
  Key(27);
  Check(note);
  Type("messung1\r");
  Check(note);
  Key('n');
  Check(note);
  Type("messung2\r");
  Check(note);
  Key('\r');
  digitise::MeasurePoints();
  digitise::Calibration() = {};
  EXPECT_EQ(hints,
            (std::vector<std::string>{
                "Dateinamen eingeben, Enter sichert", "J überschreibt, andere Taste: neuer Name",
                "Dateinamen eingeben, Enter sichert", "Taste oder Klick: zurück zum Menü"}));
}

// A start that cannot go on (the start picture missing) waits for one key to end: the hint
// says so, and the panel is drawn anew for it although nothing else changed.
TEST_F(PanelWatchTest, HintSaysAKeyEndsTheProgramWhenItIsEnding) {
  EXPECT_EQ(Hint(), "Menü: Maus oder Alt und Pfeiltasten");
  EXPECT_FALSE(watch_.changed(pc()));
  pc().SetEndingStatus(hw::kExitErrorEnd);
  EXPECT_TRUE(watch_.changed(pc())) << "the panel would keep the menu's hint";
  EXPECT_EQ(Hint(), "Taste drücken: Programmende");
  pc().SetEndingStatus(hw::kExitOk);
}

// A long session's table: the newest lines are the ones shown last, however long it grew.
TEST_F(PanelWatchTest, PointsEndWithTheNewestLineOfALongTable) {
  std::string table;
  for (int i = 1; i <= 9000; ++i) table += " " + std::to_string(i) + "  5  50 \r\n";
  ASSERT_GT(table.size(), 100000u);
  test::WriteText(folder_ / "TABELLE.TMP", table);
  Running(status::Command::kMeasure);
  status::Writable().table_begun = true;
  const PanelContent content = watch_.Content(pc(), true);
  ASSERT_EQ(content.points.size(), 9000u);
  EXPECT_EQ(content.points.back(), " 9000  5  50 ");
}

TEST_F(PanelWatchTest, PlanimetryShowsItsCornersAndItsResultLine) {
  digitise::Calibration() = LinearExample();
  Running(status::Command::kPlanimeter);
  for (const auto& [x, y] : {std::pair{100, 100}, {300, 100}, {300, 200}}) Click(x, y);
  Key(27);
  Key('\r');
  Key('\r');
  digitise::Planimeter();
  const PanelContent content = watch_.Content(pc(), true);
  EXPECT_EQ(content.points,
            (std::vector<std::string>{" 1  0  85.7 ", " 2  5  85.7 ", " 3  5  57.1 "}));
  EXPECT_EQ(hw::Utf8FromCp437(content.result).rfind("Länge: 5  Höhe: 28.6", 0), 0u)
      << hw::Utf8FromCp437(content.result);
  EXPECT_EQ(Hint(), "Taste drücken: weiter");
}

}  // namespace
}  // namespace front
