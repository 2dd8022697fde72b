// What the panel beside the picture shows, followed through the program's own commands: the
// hint through the calibration's steps, the points as measuring takes them, and the values
// at the pointer as measuring writes them.
#include <sstream>

#include "digitise/commands.h"
#include "digitise/digitise_fixture.h"
#include "front/window_panel_watch.h"
#include "hw/mouse_driver.h"
#include "shell/startup.h"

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
  // The observer holds this and writes to watch_, which already exists when the constructor body
  // runs.
  PanelWatchTest() {
    pc().SetTextObserver([this](std::string_view cp437) { watch_.TextDrawn(cp437); });
    Pace(1000);
  }
  // The menu state is shared by the whole program, so what Running set would otherwise reach the
  // next test.
  ~PanelWatchTest() override { shell::Menu() = {}; }

  // The menu as it stands while the command of this column and row runs.
  static void Running(int menu, int item) {
    // The tests call the commands directly instead of choosing them from the menu, so the fields
    // the hint depends on are set by hand.
    shell::Menu().state = 4;
    shell::Menu().menu = menu;
    shell::Menu().item = item;
  }
  // The panel's text is in code page 437; as UTF-8 it can be compared with literals such as
  // "Menü".
  std::string Hint() { return hw::Utf8FromCp437(watch_.Content(pc(), false).hint); }

  PanelWatch watch_;
};

TEST_F(PanelWatchTest, HintFollowsTheCalibrationsSteps) {
  Running(2, 1);
  std::vector<std::string> hints;
  // Keys, clicks and checks are laid down before Calibrate is called. Their order is the script:
  // moving a Check would collect the hint of another step.
  Check([&] { hints.push_back(Hint()); });
  Key('\r');
  Check([&] {
    // Key above is input for the command; the watch is told of it here, before the hint is read.
    watch_.EnterKey();
    hints.push_back(Hint());
  });
  Click(100, 400);
  Check([&] {
    watch_.LeftPress();
    hints.push_back(Hint());
  });
  Click(500, 400);
  Check([&] {
    watch_.LeftPress();
    hints.push_back(Hint());
  });
  // Escape comes after two clicks, so the command ends while it still waits for the third point.
  Key(27);
  digitise::Calibrate();
  EXPECT_EQ(hints, (std::vector<std::string>{"Anleitung lesen, Enter weiter",
                                             "Ursprung (links unten) anklicken (1 von 3)",
                                             "Abszisse (rechts unten) anklicken (2 von 3)",
                                             "Ordinate (links oben) anklicken (3 von 3)"}));
  shell::Menu() = {};
  EXPECT_EQ(Hint(), "Menü: Maus oder Alt und Pfeiltasten");
}

TEST_F(PanelWatchTest, PointsShowAsTakenAndValuesAreThoseMeasuringWrites) {
  // A ready calibration spares the test the calibration dialogue.
  digitise::Calibration() = LinearExample();
  Running(2, 2);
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

  // One pixel down is 2/7 of a unit in this calibration, so 50 becomes 49.714, shown as 49.7.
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
    // The pointer is moved without a click, so the values must come from its position alone.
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

TEST_F(PanelWatchTest, PlanimetryShowsItsCornersAndItsResultLine) {
  digitise::Calibration() = LinearExample();
  Running(2, 3);
  // The corners form a right triangle 200 pixels wide and 100 high: 5 units by 85.7 - 57.1 = 28.6.
  for (const auto& [x, y] : {std::pair{100, 100}, {300, 100}, {300, 200}}) Click(x, y);
  Key(27);
  Key('\r');
  Key('\r');
  digitise::Planimeter();
  const PanelContent content = watch_.Content(pc(), true);
  EXPECT_EQ(content.points,
            (std::vector<std::string>{" 1  0  85.7 ", " 2  5  85.7 ", " 3  5  57.1 "}));
  // rfind with position 0 compares the beginning only; whatever follows the height is left open.
  EXPECT_EQ(hw::Utf8FromCp437(content.result).rfind("Länge: 5  Höhe: 28.6", 0), 0u)
      << hw::Utf8FromCp437(content.result);
  EXPECT_EQ(Hint(), "Taste drücken: weiter");
}

}  // namespace
}  // namespace front
