// Finding the chart's plot frame, on charts drawn in code and scanned or photographed: the
// corners found land within 1.5 pixels of the true ones in the written picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "image_files.h"
#include "import/frame_find.h"
#include "import/layout.h"
#include "import/read_image.h"
#include "import_run.h"
#include "scenarios/scenario.h"
#include "support/temp_folder.h"
#include "test_charts.h"

namespace import_test {
namespace {

using image_import::Homography;

constexpr double kTolerance = 1.5;  // pixels of the written picture

// The picture and the true frames in it, in reading order.
struct Scene {
  RgbPicture picture;
  // Empty when the search should find nothing; the test then comes down to the count of found
  // frames being zero.
  std::vector<Quad> frames;
};

// Sheet and picture share one coordinate system here, pixel for pixel, so the quad DrawChart
// returns is already the truth in the picture and need not go through Mapped.
Camera Flat(const Sheet& sheet) {
  Camera camera;
  camera.sheet_to_image = Homography::ScaleMove(1, {0, 0});
  camera.width = sheet.width;
  camera.height = sheet.height;
  return camera;
}

Scene OneChart(const ChartLook& look) {
  Sheet sheet(900, 680);
  // The left and bottom edges lie on half coordinates, the top and right ones on whole
  // coordinates, so one drawing covers both positions of a line against the pixel grid.
  const Quad truth = DrawChart(sheet, 130.5, 90, 820, 590.5, look, 1);
  return {Photograph(sheet, Flat(sheet)), {truth}};
}

// A print of a chart with a grid, photographed from above its bottom edge.
Scene Photo(double keystone, double turn, ChartLook look = {.grid = true}) {
  // A caller's look replaces the default one whole: {.box = false} does not keep grid = true but
  // takes ChartLook's own default for it.
  Sheet sheet(1500, 1100);
  const Quad truth = DrawChart(sheet, 240, 160, 1380, 900, look, 2);
  Camera camera = Tilted(sheet, 2000, 1500, keystone, turn, 0.78);
  camera.light_falloff = 0.35;
  camera.blur = 2;
  camera.noise = 4;
  // DrawChart's quad is in sheet coordinates, so it has to go through the very sheet_to_image the
  // picture was taken with before it can be compared with found corners.
  return {Photograph(sheet, camera), {Mapped(camera.sheet_to_image, truth)}};
}

// Gentler than Photo: no keystone, a small turn, half the blur and noise, and a table of 255 in
// all three channels, which is white.
Scene TurnedScan() {
  Sheet sheet(1300, 1000);
  const Quad truth = DrawChart(sheet, 200, 130, 1180, 840, {}, 3);
  Camera camera = Tilted(sheet, 1400, 1100, 0, 1.5, 0.9);
  camera.table[0] = camera.table[1] = camera.table[2] = 255;
  camera.blur = 1;
  camera.noise = 2;
  return {Photograph(sheet, camera), {Mapped(camera.sheet_to_image, truth)}};
}

// An A4 page at 150 dpi: text, a small chart, more text.
Scene SmallChartAmongText() {
  Sheet sheet(1240, 1754);
  DrawText(sheet, 120, 150, 1120, 620, 4);
  // The frame is 350 by 250 pixels, about 4 percent of the page's area, with 140 pixels between it
  // and the text boxes above and below.
  const Quad truth = DrawChart(sheet, 470, 760, 820, 1010, {}, 5);
  DrawText(sheet, 120, 1150, 1120, 1650, 6);
  return {Photograph(sheet, Flat(sheet)), {truth}};
}

// The same at 300 dpi: the rows of small text, reduced for the search, are thin dark lines.
Scene SmallChartAmongFineText() {
  Sheet sheet(2480, 3508);
  DrawText(sheet, 240, 300, 2240, 1300, 4);
  // Twice the sides of the 150 dpi chart, 700 by 500 pixels, on a page of twice the sides: the
  // frame keeps its share of the page, about 4 percent.
  const Quad truth = DrawChart(sheet, 940, 1550, 1640, 2050, {}, 5);
  DrawText(sheet, 240, 2300, 2240, 3300, 6);
  return {Photograph(sheet, Flat(sheet)), {truth}};
}

// Turned a little: the left axis's line, as found in the reduced copy, runs on into the
// numbers under it.
Scene SmallChartAmongFineTextTurned() {
  Sheet sheet(2480, 3508);
  DrawText(sheet, 240, 300, 2240, 1300, 1);
  const Quad truth = DrawChart(sheet, 940, 1550, 1640, 2050, {}, 2);
  DrawText(sheet, 240, 2300, 2240, 3300, 3);
  // The picture keeps the sheet's size and scale, so the turn and a little noise are what set this
  // scene apart from the flat one, besides the drawing itself.
  Camera camera = Tilted(sheet, sheet.width, sheet.height, 0, 0.5, 1);
  camera.noise = 2;
  return {Photograph(sheet, camera), {Mapped(camera.sheet_to_image, truth)}};
}

// Four charts of one size, two by two.
Scene Panels() {
  Sheet sheet(1600, 1200);
  Scene scene;
  // Rows outside and columns inside put the frames in reading order, which the tests rely on when
  // they compare by index. The top-left corners are (130, 90), (910, 90), (130, 680) and (910,
  // 680), so index 2 is the bottom left chart.
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 2; ++column) {
      const double x = 130 + column * 780.0, y = 90 + row * 590.0;
      scene.frames.push_back(DrawChart(sheet, x, y, x + 600, y + 420, {},
                                       static_cast<uint32_t>(10 + 2 * row + column)));
    }
  }
  scene.picture = Photograph(sheet, Flat(sheet));
  return scene;
}

// The frames list stays empty, so a single quad found among the lines of text fails the case. The
// command-line test uses this scene too, for a picture without a chart.
Scene TextPhoto() {
  Sheet sheet(1240, 1754);
  DrawText(sheet, 120, 150, 1120, 1600, 8);
  Camera camera = Tilted(sheet, 1500, 2000, 0.1, 2, 0.75);
  camera.light_falloff = 0.3;
  camera.blur = 1;
  camera.noise = 3;
  return {Photograph(sheet, camera), {}};
}

Scene BlankPage() {
  Sheet sheet(1240, 1754);
  return {Photograph(sheet, Flat(sheet)), {}};
}

// Where the true corners land in the picture written on the found ones, against the pixel
// centres the found corners are put on.
void ExpectNear(const Quad& found, const Quad& truth, int width, int height) {
  const image_import::Layout layout = image_import::LayoutOnCorners(found, width, height);
  // The layout maps the written picture back to the source image, while the true corners are known
  // in the source, hence the inverse. Measuring in the written picture makes the tolerance mean
  // the same whatever the size of the photo.
  const Homography to_picture = layout.picture_to_source.Inverse();
  // Corners are paired by index, so both quads must list them in the same order; the right four
  // points in another order fail.
  for (size_t i = 0; i < 4; ++i) {
    const Point p = to_picture(truth[i]);
    // The distance is a straight line, not one per axis. For a corner at column 40, row 20 the
    // target is (40.5, 20.5): a true corner landing on (41.5, 21.5) is 1.41 away and passes, one
    // on (41.7, 21.5) is 1.56 away and fails.
    EXPECT_LE(
        std::hypot(p.x - (layout.corners[i].column + 0.5), p.y - (layout.corners[i].row + 0.5)),
        kTolerance)
        << "corner " << i << " found at " << found[i].x << "," << found[i].y << ", true "
        << truth[i].x << "," << truth[i].y;
  }
}

struct FrameCase {
  // Becomes the last part of the test's name, so it must be unique in the suite and made of
  // characters GoogleTest accepts in names.
  const char* name;
  // A function and not a finished scene, so that a picture is drawn when its own test runs and not
  // when the suite is registered.
  std::function<Scene()> make;
  bool jpeg = false;  // through a JPEG file and its reader
};

class FindsTheFrame : public testing::TestWithParam<FrameCase> {};

TEST_P(FindsTheFrame, AtItsTrueCorners) {
  const Scene scene = GetParam().make();
  image_import::DecodedImage image = Decoded(scene.picture);
  if (GetParam().jpeg) {
    const std::filesystem::path folder = test::MakeTempFolder("grafmess_frame_");
    WriteJpegFile(folder / "photo.jpg", scene.picture, 85);
    // The decoded file takes the place of the clean pixels, so the search meets what JPEG
    // compression at quality 85 does to thin lines.
    image =
        image_import::DecodeImage(image_import::ReadImageFile(folder / "photo.jpg").bytes(), {});
    // Removed before the assertions, since a failing ASSERT returns from the test and would leave
    // the folder behind.
    std::filesystem::remove_all(folder);
  }
  const std::vector<Quad> found = image_import::FindChartFrames(image);
  // An ASSERT, because the loop indexes scene.frames by the found frames' count and would read
  // past its end if more were found. For scenes without a chart this is the whole test.
  ASSERT_EQ(found.size(), scene.frames.size());
  for (size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE("chart " + std::to_string(i + 1));
    ExpectNear(found[i], scene.frames[i], image.width, image.height);
  }
}

// Each look names just what differs from ChartLook's defaults, and a trailing true sends the scene
// through a JPEG file. The last lambda names each test after its case instead of its number.
INSTANTIATE_TEST_SUITE_P(
    Charts, FindsTheFrame,
    testing::Values(FrameCase{"BoxedChart", [] { return OneChart({}); }},
                    FrameCase{"TwoAxes", [] { return OneChart({.box = false}); }},
                    FrameCase{"GridAndLegendInsideTheFrame",
                              [] { return OneChart({.grid = true, .legend = true}); }},
                    FrameCase{"ThickFrame", [] { return OneChart({.frame_width = 5}); }},
                    FrameCase{"LogGridLinesCloseBesideTheFrame",
                              [] { return OneChart({.frame_width = 1, .log_grid = true}); }},
                    FrameCase{"PhotoKeystone5", [] { return Photo(0.05, -2); }, true},
                    FrameCase{"PhotoKeystone15", [] { return Photo(0.15, 3); }, true},
                    FrameCase{"TwoAxesPhoto", [] { return Photo(0.12, 3, {.box = false}); }, true},
                    FrameCase{"ScanTurned", TurnedScan},
                    FrameCase{"SmallChartAmongText", SmallChartAmongText},
                    FrameCase{"SmallChartAmongFineText", SmallChartAmongFineText},
                    FrameCase{"SmallChartAmongFineTextTurned", SmallChartAmongFineTextTurned},
                    FrameCase{"PanelsInReadingOrder", Panels},
                    FrameCase{"TextOnlyPhoto", TextPhoto, true}, FrameCase{"BlankPage", BlankPage}),
    [](const testing::TestParamInfo<FrameCase>& param) { return std::string(param.param.name); });

// Pictures too small, too thin or of nothing but noise hold no frame, and looking costs no
// more than it should.
TEST(OddPictures, HoldNoFrame) {
  // The strips are 250 times as wide as high and 150 times as high as wide. At 640 by 480 the size
  // is an ordinary one, so there the noise alone has to be turned down.
  const std::pair<int, int> sizes[] = {{1, 1},     {15, 400},  {16, 16},
                                       {5000, 20}, {20, 3000}, {640, 480}};
  for (const auto& [width, height] : sizes) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    RgbPicture noise{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
    // Started afresh for each size, so a failure repeats exactly and does not depend on the sizes
    // before it.
    uint32_t state = 12345;
    for (uint8_t& v : noise.rgb) {
      state = state * 1664525u + 1013904223u;
      // The unsigned state wraps at 2^32, and the low bits of such a generator repeat after short
      // periods, so the top byte is taken. The first step gives 87628868, whose top byte is 5.
      v = static_cast<uint8_t>(state >> 24);
    }
    EXPECT_TRUE(image_import::FindChartFrames(Decoded(noise)).empty());
  }
}

// The sample generator's photos, with the plot area's true corners beside them.
TEST(SamplePhotos, FrameFoundAtTheTrueCorners) {
  for (const char* chart : {"LINEAR", "LOGX"}) {
    SCOPED_TRACE(chart);
    const std::filesystem::path samples = GRAFMESS_SAMPLES;
    Quad truth;
    const std::vector<uint8_t> text =
        test::ReadBytes(samples / (std::string(chart) + "-photo.txt"));
    // The string supplies the terminating null that sscanf needs and the bytes lack. Fewer than 8
    // numbers read would leave corners at their initial values, so the test stops there; as ASSERT
    // leaves the whole test, LOGX is not tried after a failure on LINEAR.
    ASSERT_EQ(
        std::sscanf(std::string(text.begin(), text.end()).c_str(),
                    "corners %lf,%lf,%lf,%lf,%lf,%lf,%lf,%lf", &truth[0].x, &truth[0].y,
                    &truth[1].x, &truth[1].y, &truth[2].x, &truth[2].y, &truth[3].x, &truth[3].y),
        8);
    const image_import::DecodedImage photo = image_import::DecodeImage(
        image_import::ReadImageFile(samples / (std::string(chart) + "-photo.jpg")).bytes(), {});
    const std::vector<Quad> found = image_import::FindChartFrames(photo);
    ASSERT_EQ(found.size(), 1u);
    ExpectNear(found[0], truth, photo.width, photo.height);
  }
}

// ---- Through the command line -------------------------------------------------------------

class FrameImport : public scenario::ScenarioTest {
 protected:
  // The run works in the test's folder, so image and output names are given relative to it.
  ImportRun Import(const std::string& image, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--import", image};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunGrafmess(folder_, args);
  }
  // The corners of the standard-error line, as --corners takes them.
  static std::string LineCorners(const std::string& err) {
    const std::string start = "grafmess: chart frame at ";
    // Only a message at the very start counts; anything printed ahead of it gives an empty string,
    // which the caller must check before use.
    if (err.rfind(start, 0) != 0) return "";
    // The corners are joined by commas without spaces, so the next space ends them:
    // "1,2,3,4,5,6,7,8 (chart 1 of 1)" after the prefix gives "1,2,3,4,5,6,7,8".
    return err.substr(start.size(), err.find(' ', start.size()) - start.size());
  }
};

TEST_F(FrameImport, ThePrintedCornersGiveTheSamePicture) {
  WriteJpegFile(folder_ / "photo.jpg", Photo(0.1, 3).picture, 85);
  const ImportRun found = Import("photo.jpg", {"--output", "FOUND"});
  ASSERT_EQ(found.status, 0) << found.err;
  const std::string corners = LineCorners(found.err);
  ASSERT_FALSE(corners.empty()) << found.err;
  EXPECT_NE(found.err.find(" (chart 1 of 1)\n"), std::string::npos) << found.err;
  // Feeding the printed text back checks that it carries enough digits: a corner rounded too far
  // would change the picture's bytes.
  const ImportRun given = Import("photo.jpg", {"--corners", corners, "--output", "GIVEN"});
  ASSERT_EQ(given.status, 0) << given.err;
  EXPECT_EQ(given.err, "");
  EXPECT_EQ(test::ReadBytes(folder_ / "FOUND.PCX"), test::ReadBytes(folder_ / "GIVEN.PCX"));
  // The lines open with the output's name, FOUND.PCX or GIVEN.PCX, so they are compared from the
  // first space on.
  EXPECT_EQ(found.out.substr(found.out.find(' ')), given.out.substr(given.out.find(' ')));
  // Where a frame is found, asking for auto must match the default in message and picture; the two
  // differ when there is none.
  const ImportRun automatic = Import("photo.jpg", {"--corners", "auto", "--output", "AUTO"});
  EXPECT_EQ(automatic.err, found.err);
  EXPECT_EQ(test::ReadBytes(folder_ / "FOUND.PCX"), test::ReadBytes(folder_ / "AUTO.PCX"));
}

TEST_F(FrameImport, ChartPicksAPanelInReadingOrder) {
  const Scene scene = Panels();
  WritePngFile(folder_ / "panels.png", scene.picture);
  // Without --chart, four charts of one size leave the first in reading order chosen.
  const ImportRun largest = Import("panels.png", {"--output", "FIRST"});
  ASSERT_EQ(largest.status, 0) << largest.err;
  EXPECT_NE(largest.err.find(" (chart 1 of 4)\n"), std::string::npos) << largest.err;
  const ImportRun third = Import("panels.png", {"--chart", "3", "--output", "THIRD"});
  ASSERT_EQ(third.status, 0) << third.err;
  EXPECT_NE(third.err.find(" (chart 3 of 4)\n"), std::string::npos) << third.err;
  Quad found;
  ASSERT_EQ(std::sscanf(LineCorners(third.err).c_str(), "%lf,%lf,%lf,%lf,%lf,%lf,%lf,%lf",
                        &found[0].x, &found[0].y, &found[1].x, &found[1].y, &found[2].x,
                        &found[2].y, &found[3].x, &found[3].y),
            8);
  // --chart counts from 1 and the list from 0, so chart 3 is frames[2], the bottom left one.
  ExpectNear(found, scene.frames[2], scene.picture.width, scene.picture.height);
  const ImportRun fifth = Import("panels.png", {"--chart", "5", "--output", "FIFTH"});
  EXPECT_EQ(fifth.status, 65);
  EXPECT_NE(fifth.err.find("--chart 5"), std::string::npos) << fifth.err;
  EXPECT_NE(fifth.err.find("4 chart frames found"), std::string::npos) << fifth.err;
  // A chart number out of range must fail before a picture is put in the folder.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "FIFTH.PCX"));
}

// Three ways to treat a picture without a frame: the default uses the whole image and says so,
// auto fails and writes nothing, and whole does not complain. The default's picture must equal the
// one from whole byte for byte.
TEST_F(FrameImport, WithoutAFrameAutoFailsAndTheDefaultFitsTheWhole) {
  WritePngFile(folder_ / "text.png", TextPhoto().picture);
  const ImportRun fallback = Import("text.png", {"--output", "TEXT"});
  ASSERT_EQ(fallback.status, 0) << fallback.err;
  EXPECT_EQ(fallback.err, "grafmess: no chart frame found; the whole image is used\n");
  const ImportRun automatic = Import("text.png", {"--corners", "auto", "--output", "AUTO"});
  EXPECT_EQ(automatic.status, 65);
  EXPECT_EQ(automatic.err,
            "grafmess: text.png: no chart frame found; --corners whole fits the whole image\n");
  EXPECT_FALSE(std::filesystem::exists(folder_ / "AUTO.PCX"));
  const ImportRun whole = Import("text.png", {"--corners", "whole", "--output", "WHOLE"});
  ASSERT_EQ(whole.status, 0) << whole.err;
  EXPECT_EQ(whole.err, "");
  EXPECT_EQ(test::ReadBytes(folder_ / "TEXT.PCX"), test::ReadBytes(folder_ / "WHOLE.PCX"));
}

}  // namespace
}  // namespace import_test
