/*
 * Runs digitise::Planimeter on outlines clicked corner by corner and checks the result line, the
 * corner table and the colours left by the filling. The results are read back from the text log,
 * where ResultLine finds the line and Area takes the number out of it. The geometry behind the
 * fill, StrictlyInside and FillStart, is tested on its own with small shapes. As in measuring,
 * corners become diagram values through the global calibration, which some tests change before
 * they queue their outline.
 */
#include <cmath>

#include "digitise/commands.h"
#include "digitise/digitise_fixture.h"
#include "digitise/planimetry.h"

namespace digitise_test {
namespace {

using digitise::Corner;

class PlanimeterTest : public DigitiseTest {
 protected:
  PlanimeterTest() {
    digitise::Calibration() = LinearExample();
    Pace(1000);
  }
  // The corners, Escape, then a key after the fill and one after the results.
  void Outline(const std::vector<Corner>& corners) {
    for (const Corner& c : corners) Click(c.x, c.y);
    Key(27);
    Key('\r');
    Key('\r');
  }
  // Log lines start with row and column, so the four characters "1 1 " are cut off before the
  // comparison. The first match wins, and an empty string means that no results were shown.
  std::string ResultLine() {
    for (const std::string& line : Log()) {
      if (line.rfind("1 1 Länge:", 0) == 0) return line.substr(4);
    }
    return "";
  }
  // Gives -1 when there is no result line, which no expected polygon area can match. The label's
  // length is taken from the string itself because the umlaut occupies two bytes in UTF-8.
  double Area() {
    const std::string line = ResultLine();
    const size_t at = line.find("Fläche:");
    return at == std::string::npos ? -1
                                   : std::stod(line.substr(at + std::string("Fläche:").size()));
  }
};

TEST_F(PlanimeterTest, RectangleCountsAllItsPixelsAsInside) {
  Outline({{100, 100}, {300, 100}, {300, 200}, {100, 200}});
  digitise::Planimeter();
  // The height is 85.7 - 57.1 = 28.6, the diagonal is the root of 5² + 28.6², and the area equals
  // 5 * 28.6 = 143, the whole rectangle. Counting only the pixels strictly between the sides would
  // give less.
  EXPECT_EQ(ResultLine(), "Länge: 5  Höhe: 28.6  Diagonale: 29.03377  Fläche: 143");
  EXPECT_TRUE(Logged(1, 1, " 0 Bildpunkte"));
  // The rectangle covers 201 columns of 101 rows, corners included, so 200 finished columns make
  // 20200 pixels.
  EXPECT_TRUE(Logged(1, 1, " 20200 Bildpunkte"));  // before the last of 201 columns
  EXPECT_TRUE(Logged(1, 1, "Zur weiteren Berechnung beliebige Taste drücken."));
  EXPECT_EQ(ReadFile("TABELLE.TMP"),
            " 1  0  85.7 \r\n 2  5  85.7 \r\n 3  5  57.1 \r\n 4  0  57.1 \r\n");
  // The filling and the frames stay on the screen; the surroundings frame is colour 3.
  EXPECT_EQ(Pixel(200, 150), 2);
  EXPECT_EQ(Pixel(99, 150), 3);
  EXPECT_EQ(Pixel(98, 150), 2);
  EXPECT_EQ(Pixel(97, 150), DigitiseTest::kPictureColour);
  EXPECT_FALSE(host().events_pending());
}

TEST_F(PlanimeterTest, SingleCornerGivesZeroResults) {
  // One corner has no extent in either direction, so the results must come out as zeros although
  // there is nothing to fill.
  Outline({{250, 250}});
  digitise::Planimeter();
  EXPECT_EQ(ResultLine(), "Länge: 0  Höhe: 0  Diagonale: 0  Fläche: 0");
  EXPECT_TRUE(Logged(1, 1, " 0 Bildpunkte"));
}

TEST_F(PlanimeterTest, EscapeAtTheFirstCornerReturnsWithoutResults) {
  Key(27);
  digitise::Planimeter();
  EXPECT_EQ(ReadFile("TABELLE.TMP"), "");
  EXPECT_FALSE(LogContains("Zur weiteren Berechnung"));
  EXPECT_EQ(ResultLine(), "");
  // No key is waited for after the Escape, and none was queued.
  EXPECT_FALSE(host().events_pending());
}

TEST_F(PlanimeterTest, AbscissaRunningBackwardsGivesANegativeLengthAndArea) {
  // With the axis reversed, column 100 stands for 10 and column 300 for 5, so the length is 5 - 10
  // = -5. The area takes over the sign, while the diagonal, built from squares, stays positive.
  digitise::Calibration().LeftValue = 10;
  digitise::Calibration().RightValue = 0;
  Outline({{100, 100}, {300, 100}, {300, 200}, {100, 200}});
  digitise::Planimeter();
  EXPECT_EQ(ResultLine(), "Länge:-5  Höhe: 28.6  Diagonale: 29.03377  Fläche:-143");
}

// Outer arc of radius 120 and inner arc of radius 80 around (320, 240), open to the left: the
// averaged corner lies in the hollow, outside the outline.
std::vector<Corner> Crescent() {
  std::vector<Corner> corners;
  const double pi = std::acos(-1.0);
  const auto add = [&](double radius, double degrees) {
    const double a = degrees * pi / 180;
    // Rows grow downwards, hence the minus before the sine.
    corners.push_back({static_cast<int16_t>(std::lround(320 + radius * std::cos(a))),
                       static_cast<int16_t>(std::lround(240 - radius * std::sin(a)))});
  };
  for (int d = -110; d <= 110; d += 20) add(120, d);
  // The inner arc runs back the other way, so that the 24 corners form one closed outline that
  // does not cross itself.
  for (int d = 110; d >= -110; d -= 20) add(80, d);
  return corners;
}

// Shoelace formula over corner coordinates in pixels. The modulo joins the last corner to the
// first, and the absolute value makes the result independent of the direction of travel.
double PolygonArea(const std::vector<Corner>& p) {
  double twice = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Corner a = p[i], b = p[(i + 1) % p.size()];
    twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return std::fabs(twice) / 2;
}

TEST_F(PlanimeterTest, CrescentWhoseAverageLiesOutsideIsFilledInside) {
  // One diagram unit per pixel on both axes.
  digitise::Calibration().RightValue = 400;
  digitise::Calibration().UpperValue = 350;
  const std::vector<Corner> corners = Crescent();
  digitise::Outline outline;
  for (const Corner& c : corners) outline.Add(c);
  // The test proves something only while the average misses the crescent. The mean of the corners
  // lies about 42 pixels right of (320, 240), well within the inner radius of 80.
  ASSERT_FALSE(digitise::StrictlyInside(corners, outline.Centre().x, outline.Centre().y));

  Outline(corners);
  digitise::Planimeter();
  const double want = PolygonArea(corners);
  // Counting pixels only approximates the area of the ideal polygon, so 6 percent of difference is
  // allowed.
  EXPECT_NEAR(Area(), want, 0.06 * want) << ResultLine();
  // The hollow is not filled (the horns close it off from the surroundings fills, so it
  // keeps the picture's colour); the crescent is.
  EXPECT_EQ(Pixel(outline.Centre().x, outline.Centre().y), DigitiseTest::kPictureColour);
  // This point is 100 pixels from the centre, midway between the two arcs.
  EXPECT_EQ(Pixel(420, 240), 2);
}

TEST(FillStartTest, StartsAtTheAverageWhenItLiesInsideAndNowhereWithoutAnInside) {
  digitise::Outline square;
  for (const Corner c : {Corner{10, 10}, Corner{20, 10}, Corner{20, 20}, Corner{10, 20}}) {
    square.Add(c);
  }
  test::TestMachine machine;
  const auto start = digitise::FillStart(square);
  ASSERT_TRUE(start.has_value());
  EXPECT_EQ(start->x, 15);
  EXPECT_EQ(start->y, 15);

  // Two corners enclose nothing, so the search for a start must end with no value instead of a
  // point on the line.
  digitise::Outline line;
  line.Add({10, 10});
  line.Add({30, 20});
  EXPECT_FALSE(digitise::FillStart(line).has_value());
}

TEST(StrictlyInsideTest, TellsInsideFromOutsideAndFromTheSides) {
  const std::vector<Corner> l_shape{{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
  EXPECT_TRUE(digitise::StrictlyInside(l_shape, 5, 15));
  EXPECT_TRUE(digitise::StrictlyInside(l_shape, 15, 5));
  // (15, 15) lies in the quarter missing from the L although it is within the bounding square, so
  // a test against the extremes alone would accept it.
  EXPECT_FALSE(digitise::StrictlyInside(l_shape, 15, 15));
  EXPECT_FALSE(digitise::StrictlyInside(l_shape, 10, 15));  // on a side
  EXPECT_FALSE(digitise::StrictlyInside(l_shape, 0, 0));    // a corner
}

}  // namespace
}  // namespace digitise_test
