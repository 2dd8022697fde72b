// Acceptance points of the digitising commands that the other suites leave open: a logarithmic
// ordinate, the exact places of the dialog texts and panels, Escape in the calibration fields,
// and planimetry frames at the screen edge.
#include <cmath>
#include <sstream>

#include "digitise/calibration_dialog.h"
#include "digitise/commands.h"
#include "digitise/digitise_fixture.h"
#include "digitise/transform.h"
#include "picture/grafmess.h"

namespace digitise_test {
namespace {

using digitise::Calibration;

// Whitespace runs folded to one blank, so a wrapped message compares with its text.
std::string Folded(const std::string& text) {
  std::istringstream words(text);
  std::string folded;
  for (std::string word; words >> word;) folded += (folded.empty() ? "" : " ") + word;
  return folded;
}

// The message box lines at `column` from pixel row `y` down, one row of 16 pixels each.
std::string BoxText(const std::vector<std::string>& log, int y, int column) {
  std::string text;
  for (int row = y;; row += 16) {
    const std::string prefix = std::to_string(row) + " " + std::to_string(column) + " ";
    const auto line = std::find_if(log.rbegin(), log.rend(), [&](const std::string& l) {
      return l.rfind(prefix, 0) == 0 && l.size() > prefix.size();
    });
    if (line == log.rend()) return Folded(text);
    text += " " + line->substr(prefix.size());
  }
}

struct LogCase {
  int16_t x, y;
  float want;
};

// The logarithmic ordinate of the examples' points: 1 to 1000 over the 350 rows from the origin
// to the ordinate point, rounded to four significant digits.
TEST(LogOrdinate, GivesFourSignificantDigits) {
  digitise::CalibrationRecord c = LinearExample();
  c.LowerValue = 1;
  c.UpperValue = 1000;
  c.LogOrdinate = 1;
  Calibration() = c;
  const LogCase cases[] = {{100, 400, 1},      {300, 300, 7.197f}, {300, 225, 31.62f},
                           {300, 100, 372.8f}, {100, 50, 1000},    {300, 440, 0.4541f}};
  for (const LogCase& k : cases) {
    float y = 0;
    EXPECT_FLOAT_EQ(digitise::DiagramY(k.y, k.x, y), k.want) << k.x << "," << k.y;
    float x = 0;
    EXPECT_FLOAT_EQ(digitise::DiagramX(k.x, k.y, x), 0.025f * static_cast<float>(k.x - 100));
  }
  Calibration() = {};
}

class CalibrationLayout : public DigitiseTest {
 protected:
  CalibrationLayout() { Pace(100); }
};

TEST_F(CalibrationLayout, PanelLabelsAndFieldsStandWhereTheyBelong) {
  Calibration() = LinearExample();
  Calibration().UpperValue = 12345678;
  Calibration().LogOrdinate = 1;
  Calibration().LowerValue = 1;
  Type("\r\r\r\r\r\r\r");
  picture::ShowCurrentPicture();
  digitise::RunCalibrationDialog();
  const struct {
    int y, column;
    const char* text;
  } texts[] = {
      {96, 20, "linker  Diagrammreferenzwert:"},
      {128, 20, "rechter Diagrammreferenzwert:"},
      {160, 20, "unterer Diagrammreferenzwert:"},
      {192, 20, "oberer  Diagrammreferenzwert:"},
      {240, 20, "Einteilung der Abzisse:      "},
      {272, 20, "Einteilung der Ordinate:     "},
      {96, 53, " 0        "},
      {128, 53, " 10       "},
      {160, 53, " 1        "},
      {192, 53, " 1.234568E"},
      {240, 48, "LINEAR         "},
      {272, 48, "LOGARITHMISCH  "},
  };
  for (const auto& t : texts) EXPECT_TRUE(Logged(t.y, t.column, t.text)) << t.y << " " << t.text;
  // Shadow (130, 80)-(527, 321) in 0, frame (124, 74)-(521, 314) in 15, face in 9.
  EXPECT_EQ(Pixel(125, 75), 9);
  EXPECT_EQ(Pixel(520, 313), 9);
  EXPECT_EQ(Pixel(522, 315), 0);
  EXPECT_EQ(Pixel(527, 321), 0);
  EXPECT_EQ(Pixel(130, 321), 0);
  EXPECT_EQ(Pixel(527, 80), 0);
  EXPECT_EQ(Pixel(528, 321), kPictureColour);
  EXPECT_EQ(Pixel(129, 321), kPictureColour);
  EXPECT_EQ(Pixel(527, 79), kPictureColour);
  EXPECT_EQ(Calibration().LogOrdinate, 1);
  EXPECT_EQ(Calibration().UpperValue, 12345678);
}

TEST_F(CalibrationLayout, EscapeInAFieldActsLikeEnter) {
  Calibration() = LinearExample();
  Type("5 ");
  Key(27);  // F1 evaluated, on to F2
  Type("20 ");
  Key(27);
  Type("\r\r\r\r\r");
  digitise::RunCalibrationDialog();
  EXPECT_EQ(Calibration().LeftValue, 5);
  EXPECT_EQ(Calibration().RightValue, 20);
  EXPECT_TRUE(Logged(96, 53, " 5        "));
  EXPECT_FALSE(host().events_pending());
}

TEST_F(CalibrationLayout, InstructionsFillTheBoxAtRowTenOfWidth46) {
  Pace(1000);
  Key('\r');
  Key(27);  // leaves at the first pick
  digitise::Calibrate();
  // Width 46: the box spans columns 15 to 64, its text from column 17 on the row below row 10.
  EXPECT_EQ(BoxText(Log(), 160, 17),
            Folded("Bitte setzen Sie drei Referenzpunkte zur nähreren Charakterisierung des "
                   "Diagrammes. Mit den drei Referenzpunkten können auch schief eingescante "
                   "Grafiken bearbeitet werden. Desweiteren wird hiermit der x- und y-Maßstab "
                   "festgelegt. Bitte markieren Sie mit dem Fadenkreuz und der linken Maustaste "
                   "die Punkte in folgender Reihenfolge: Ursprung (linke untere Ecke), Abzisse "
                   "(rechts unten) und Ordinate (links oben). >ENTER<"));
}

class SaveLayout : public DigitiseTest {
 protected:
  SaveLayout() {
    Calibration() = LinearExample();
    Pace(1000);
  }
};

TEST_F(SaveLayout, PanelNameFieldAndOverwriteQuestionStandWhereTheyBelong) {
  WriteFile("MESSUNG1.DAT", "old\r\n");
  Click(500, 400);
  Key(27);
  Check([this] {
    // Shadow (165, 160)-(397, 251) in 0, frame (159, 154)-(391, 244) in 15, face in 9.
    EXPECT_EQ(Pixel(160, 155), 9);
    EXPECT_EQ(Pixel(390, 243), 9);
    EXPECT_EQ(Pixel(392, 245), 0);
    EXPECT_EQ(Pixel(397, 251), 0);
    EXPECT_EQ(Pixel(165, 251), 0);
    EXPECT_EQ(Pixel(398, 251), kPictureColour);
    EXPECT_EQ(Pixel(164, 251), kPictureColour);
    EXPECT_EQ(Pixel(397, 159), kPictureColour);
  });
  Type("messung1\r");
  Key('j');
  Key('\r');
  digitise::MeasurePoints();
  EXPECT_TRUE(Logged(176, 25, "Diagrammdaten sichern"));
  EXPECT_TRUE(Logged(208, 24, "Dateiname:         .DAT"));
  // Width 44 at row 20: columns 16 to 63, the text from column 18.
  EXPECT_EQ(BoxText(Log(), 320, 18), Folded("Datenfile im aktuellen Verzeichnis existiert bereits. "
                                            "Überschreiben J/N ?"));
  EXPECT_EQ(ReadFile("MESSUNG1.DAT"), " 1  10  0 \r\n");
}

class EdgePlanimetry : public DigitiseTest {
 protected:
  EdgePlanimetry() {
    Calibration() = LinearExample();
    Pace(1000);
  }
  std::string ResultLine() {
    for (const std::string& line : Log()) {
      if (line.rfind("1 1 Länge:", 0) == 0) return line.substr(4);
    }
    return "";
  }
};

// The frames one and two pixels around the box fall off the screen: they are cut there and do
// not wrap into the next row or write below the last one.
TEST_F(EdgePlanimetry, FramesOffTheLeftEdgeAreCut) {
  for (const auto& [x, y] : {std::pair{0, 100}, {200, 100}, {200, 300}, {0, 300}}) Click(x, y);
  Key(27);
  Key('\r');
  Key('\r');
  digitise::Planimeter();
  EXPECT_EQ(ResultLine(), "Länge: 5  Höhe: 57.1  Diagonale: 57.31849  Fläche: 285.5");
  for (const int y : {98, 99, 150, 301, 302}) {
    EXPECT_EQ(Pixel(639, y), kPictureColour) << y;
    EXPECT_EQ(Pixel(638, y), kPictureColour) << y;
  }
  EXPECT_EQ(Pixel(100, 99), 3);
  EXPECT_EQ(Pixel(100, 98), 2);
}

TEST_F(EdgePlanimetry, FramesOffTheRightAndBottomEdgesAreCut) {
  std::vector<uint32_t> below;
  for (int offset = 38400; offset < 40960; ++offset) below.push_back(Planes(offset));
  for (const auto& [x, y] : {std::pair{500, 400}, {639, 400}, {639, 479}, {500, 479}}) Click(x, y);
  Key(27);
  Key('\r');
  Key('\r');
  digitise::Planimeter();
  std::vector<uint32_t> after;
  for (int offset = 38400; offset < 40960; ++offset) after.push_back(Planes(offset));
  EXPECT_EQ(after, below);
  for (const int y : {398, 399, 400, 450, 479}) EXPECT_EQ(Pixel(0, y), kPictureColour) << y;
  // 140 columns of 80 rows, all inside (the count before the last column shown): A = L * H.
  EXPECT_TRUE(Logged(1, 1, " 11120 Bildpunkte"));
  const std::string line = ResultLine();
  const auto number = [&](const std::string& label) {
    return std::stod(line.substr(line.find(label) + label.size()));
  };
  EXPECT_EQ(number("Länge:"), 3.48);
  EXPECT_EQ(number("Höhe:"), 22.6);
  EXPECT_NEAR(number("Fläche:"), 3.48 * 22.6, 1e-4) << line;
}

// A convex loop, whose averaged corner lies inside: its area within 2 %, although the count
// takes the outline's pixels as inside.
TEST_F(EdgePlanimetry, ConvexLoopGivesItsAreaWithinTwoPercent) {
  Calibration().RightValue = 400;  // one diagram unit per pixel on both axes
  Calibration().UpperValue = 350;
  std::vector<std::pair<int, int>> corners;
  const double pi = std::acos(-1.0);
  for (int d = 0; d < 360; d += 10) {
    const double a = d * pi / 180;
    corners.emplace_back(static_cast<int>(std::lround(320 + 150 * std::cos(a))),
                         static_cast<int>(std::lround(240 - 100 * std::sin(a))));
  }
  double twice = 0;
  for (size_t i = 0; i < corners.size(); ++i) {
    const auto [ax, ay] = corners[i];
    const auto [bx, by] = corners[(i + 1) % corners.size()];
    twice += static_cast<double>(ax) * by - static_cast<double>(bx) * ay;
  }
  const double want = std::fabs(twice) / 2;
  for (const auto& [x, y] : corners) Click(x, y);
  Key(27);
  Key('\r');
  Key('\r');
  digitise::Planimeter();
  const std::string line = ResultLine();
  const size_t at = line.find("Fläche:");
  ASSERT_NE(at, std::string::npos);
  EXPECT_NEAR(std::stod(line.substr(at + std::string("Fläche:").size())), want, 0.02 * want)
      << line;
}

}  // namespace
}  // namespace digitise_test
