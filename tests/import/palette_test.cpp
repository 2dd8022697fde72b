// The 16-colour picture's palette: the program's own colours kept whatever the picture holds,
// the paper of an unevenly lit photo one white, each ink of its own hue an entry of its own,
// and thin and dotted grid lines kept when a large image is shrunk.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "image_files.h"
#include "import_run.h"
#include "program_picture.h"
#include "scenarios/scenario.h"
#include "support/temp_folder.h"

namespace import_test {
namespace {

// Four times the picture each way, so the import shrinks it exactly 4x.
constexpr int kWidth = 2560, kHeight = 1920;
constexpr int kSpacing = 160;  // between grid lines, 40 picture pixels
constexpr int kFirstLine = 201;
constexpr int kHalf = kWidth / 2;  // solid grid to the left, dotted grid to the right

constexpr uint32_t kRedInk = 0xD03030, kOrangeInk = 0xE08020;

double RedCurve(double x) {
  return 900 + 420 * std::sin(x / 260);
}
double OrangeCurve(double x) {
  return 1000 + 380 * std::cos(x / 330);
}

// A grid of 1-pixel lines of `ink`: solid in the left half, dotted (one pixel of three) in the
// right; with `curves`, two thick curves of inks of neighbouring hues across it.
RgbPicture Chart(uint32_t ink, bool curves) {
  RgbPicture chart{kWidth, kHeight, std::vector<uint8_t>(size_t{kWidth} * kHeight * 3, 255)};
  for (int at = kFirstLine; at < kWidth; at += kSpacing) {
    for (int y = 0; y < kHeight; ++y) {
      if (at < kHalf || y % 3 == 0) chart.Fill(at, y, at + 1, y + 1, ink);
    }
  }
  for (int at = kFirstLine; at < kHeight; at += kSpacing) {
    for (int x = 0; x < kWidth; ++x) {
      if (x < kHalf || x % 3 == 0) chart.Fill(x, at, x + 1, at + 1, ink);
    }
  }
  if (curves) {
    for (int x = 0; x < kWidth; ++x) {
      const int red = static_cast<int>(RedCurve(x)), orange = static_cast<int>(OrangeCurve(x));
      chart.Fill(x, red - 4, x + 1, red + 4, kRedInk);
      chart.Fill(x, orange - 4, x + 1, orange + 4, kOrangeInk);
    }
  }
  return chart;
}

// As a camera sees the print: soft (a 3x3 binomial blur), lit 30 % less towards the bottom
// right corner, with the sensor's noise.
RgbPicture Photograph(const RgbPicture& print) {
  RgbPicture photo = print;
  const double diagonal = std::hypot(kWidth, kHeight);
  uint32_t seed = 7;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double light = 1 - 0.3 * std::hypot(x, y) / diagonal;
      for (int c = 0; c < 3; ++c) {
        double sum = 0;
        for (int j = -1; j <= 1; ++j) {
          for (int i = -1; i <= 1; ++i) {
            const int u = std::clamp(x + i, 0, kWidth - 1), v = std::clamp(y + j, 0, kHeight - 1);
            sum += (2 - std::abs(i)) * (2 - std::abs(j)) *
                   print.rgb[(static_cast<size_t>(v) * kWidth + u) * 3 + c];
          }
        }
        seed = seed * 1103515245u + 12345u;
        const double noise = static_cast<double>((seed >> 16) % 17) - 8;
        photo.rgb[(static_cast<size_t>(y) * kWidth + x) * 3 + c] =
            static_cast<uint8_t>(std::clamp(std::lround(sum / 16 * light + noise), 0L, 255L));
      }
    }
  }
  return photo;
}

// Along the grid's vertical lines (picture rows clear of the horizontal ones and the curves):
// the share of points where a line shows, and of points 4 pixels beside it that show ink.
struct Seen {
  double on_line = 0, beside = 0;
};

bool NearCurve(int picture_y, int picture_x) {
  for (const double curve : {RedCurve(picture_x * 4 + 2), OrangeCurve(picture_x * 4 + 2)}) {
    if (std::abs(picture_y * 4 + 2 - curve) < 40) return true;
  }
  return false;
}

Seen Measure(const ProgramPicture& picture, bool dotted, bool curves) {
  int points = 0, on_line = 0, beside = 0;
  for (int at = kFirstLine; at < kWidth; at += kSpacing) {
    if ((at >= kHalf) != dotted) continue;
    const int x = at / 4;
    for (int y = 4; y < 476; ++y) {
      if ((y * 4 + 2 - kFirstLine + kSpacing) % kSpacing < 16 ||
          (y * 4 + 2 - kFirstLine + kSpacing) % kSpacing > kSpacing - 16) {
        continue;  // a horizontal line crosses here
      }
      if (curves && (NearCurve(y, x) || NearCurve(y, x - 4) || NearCurve(y, x + 4))) continue;
      ++points;
      on_line += picture.At(x, y) != 15;
      beside += picture.At(x - 4, y) != 15;
      beside += picture.At(x + 4, y) != 15;
    }
  }
  return {static_cast<double>(on_line) / points, beside / (2.0 * points)};
}

// The program's own colours as the written header holds them: black, blue, green, cyan, light
// grey, light blue, light red, yellow and white.
const std::map<int, std::array<uint8_t, 3>> kProgramColours = {
    {0, {0, 0, 0}},      {1, {0, 0, 168}},     {2, {0, 168, 0}},
    {3, {0, 168, 168}},  {7, {168, 168, 168}}, {9, {84, 84, 252}},
    {12, {252, 84, 84}}, {14, {252, 252, 84}}, {15, {252, 252, 252}}};

class Palette : public scenario::ScenarioTest {
 protected:
  // Every picture these tests import keeps the program's colours and uses neither 2 nor 3. They
  // are fitted whole: where their lines and paper land is what the checks measure.
  ProgramPicture ImportFile(const std::string& file, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {"--import", file,        "--output", "OUT",
                                     "--force",  "--corners", "whole"};
    args.insert(args.end(), extra.begin(), extra.end());
    const ImportRun run = RunGrafmess(folder_, args);
    EXPECT_EQ(run.status, 0) << run.err;
    ProgramPicture picture = DecodeWithProgram(test::ReadBytes(folder_ / "OUT.PCX"));
    for (const auto& [entry, colour] : kProgramColours) {
      EXPECT_EQ(picture.palette[entry], colour) << file << ": entry " << entry;
    }
    EXPECT_EQ(std::count_if(picture.colours.begin(), picture.colours.end(),
                            [](uint8_t c) { return c == 2 || c == 3; }),
              0)
        << file;
    return picture;
  }
};

// A clean scan's grid of black or grey lines, shrunk 4x: solid lines show along their whole
// length, dotted ones along most of it, and none of it bleeds 4 pixels aside.
TEST_F(Palette, ThinAndDottedGridLinesSurviveShrinking) {
  for (const uint32_t ink : {0x000000u, 0x808080u, 0xB0B0B0u}) {
    SCOPED_TRACE(ink);
    WritePngFile(folder_ / "grid.png", Chart(ink, false));
    const ProgramPicture picture = ImportFile("grid.png");
    const Seen solid = Measure(picture, false, false), dotted = Measure(picture, true, false);
    EXPECT_GE(solid.on_line, 0.9);
    EXPECT_GE(dotted.on_line, 0.4);
    EXPECT_LE(solid.beside, 0.15);
    EXPECT_LE(dotted.beside, 0.15);
  }
}

// The photographed chart: the grid still shows, the paper is white throughout though the light
// falls off by 30 %, and the red and the orange curve take an entry each.
TEST_F(Palette, AnUnevenlyLitPhotoKeepsItsGridItsPaperAndItsInks) {
  WriteJpegFile(folder_ / "photo.jpg", Photograph(Chart(0x000000, true)), 90);
  const ProgramPicture picture = ImportFile("photo.jpg");

  const Seen solid = Measure(picture, false, true), dotted = Measure(picture, true, true);
  EXPECT_GE(solid.on_line, 0.9);
  EXPECT_GE(dotted.on_line, 0.4);
  EXPECT_LE(solid.beside, 0.15);
  EXPECT_LE(dotted.beside, 0.15);

  // The paper in the middle of every grid cell, away from the curves.
  std::map<int, int> paper;
  for (int cy = kFirstLine + kSpacing / 2; cy < kHeight; cy += kSpacing) {
    for (int cx = kFirstLine + kSpacing / 2; cx < kWidth; cx += kSpacing) {
      for (int dy = -8; dy <= 8; dy += 4) {
        for (int dx = -8; dx <= 8; dx += 4) {
          const int x = (cx + dx) / 4, y = (cy + dy) / 4;
          if (!NearCurve(y, x)) ++paper[picture.At(x, y)];
        }
      }
    }
  }
  ASSERT_GT(paper[15], 1000);
  EXPECT_EQ(paper.size(), 1u) << "paper also in entry " << paper.rbegin()->first;

  // Each curve's commonest entry where the two are apart.
  std::map<int, int> red, orange;
  for (int x = 10; x < 630; ++x) {
    const double r = RedCurve(x * 4 + 2), o = OrangeCurve(x * 4 + 2);
    if (std::abs(r - o) < 60) continue;
    ++red[picture.At(x, static_cast<int>(r / 4))];
    ++orange[picture.At(x, static_cast<int>(o / 4))];
  }
  const auto commonest = [](const std::map<int, int>& counts) {
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
  };
  const int red_entry = commonest(red), orange_entry = commonest(orange);
  EXPECT_NE(red_entry, orange_entry);
  const auto& red_shown = picture.palette[red_entry];
  const auto& orange_shown = picture.palette[orange_entry];
  EXPECT_GT(red_shown[0], 2 * red_shown[1]);
  EXPECT_GT(orange_shown[1], red_shown[1] + 40);
  EXPECT_GT(orange_shown[1], orange_shown[2] + 40);

  // Error diffusion mixes the entries but takes none of the program's away.
  ImportFile("photo.jpg", {"--dither"});
}

// A wide photo fitted whole has white bands above and below, where no paper is: the paper next
// to them, at its dimmest there, is white all the same, and a grey bar wider than any line
// stays grey.
TEST_F(Palette, PaperBesideTheBandsIsWhiteAndAGreyBarStaysGrey) {
  constexpr int kWide = 2560, kLow = 1600;
  RgbPicture photo{kWide, kLow, std::vector<uint8_t>(size_t{kWide} * kLow * 3)};
  uint32_t seed = 3;
  for (int y = 0; y < kLow; ++y) {
    for (int x = 0; x < kWide; ++x) {
      const bool bar = x >= 1500 && x < 1900 && y >= 300 && y < 1300;
      const double light = 1 - 0.3 * std::hypot(x, y) / std::hypot(kWide, kLow);
      seed = seed * 1103515245u + 12345u;
      const double noise = static_cast<double>((seed >> 16) % 13) - 6;
      const auto v = static_cast<uint8_t>(std::lround((bar ? 150 : 240) * light + noise));
      photo.Fill(x, y, x + 1, y + 1, 0x010101u * v);
    }
  }
  WriteJpegFile(folder_ / "wide.jpg", photo, 90);
  const ProgramPicture picture = ImportFile("wide.jpg");
  // The picture shows the photo on rows 40 to 439, a quarter of its size.
  std::map<int, int> band, paper, bar;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (y < 40 || y >= 440) {
        ++band[picture.At(x, y)];
      } else if (x >= 380 && x < 470 && y >= 120 && y < 360) {
        ++bar[picture.At(x, y)];
      } else if (x < 365 || x >= 485 || y < 105 || y >= 375) {
        ++paper[picture.At(x, y)];
      }
    }
  }
  EXPECT_EQ(band, (std::map<int, int>{{15, 640 * 80}}));
  EXPECT_EQ(paper.size(), 1u) << "paper also in entry " << paper.rbegin()->first;
  EXPECT_EQ(paper.begin()->first, 15);
  EXPECT_EQ(bar[15], 0);
}

// Over a picture whose inks fill every free entry, the calibration dialog shows its face in
// the standard light blue and its labels in the standard yellow, as over the start picture.
TEST_F(Palette, TheCalibrationDialogKeepsItsColoursOverAnImport) {
  RgbPicture stripes{640, 480, std::vector<uint8_t>(640 * 480 * 3, 255)};
  const uint32_t inks[9] = {0x208020, 0x20A0A0, 0x804000, 0xA040C0, 0xF080C0,
                            0x80C000, 0x4020A0, 0x30B0F0, 0xE0E040};
  for (int i = 0; i < 9; ++i) stripes.Fill(10 + 70 * i, 60, 60 + 70 * i, 470, inks[i]);
  WritePngFile(folder_ / "stripes.png", stripes);
  PutStartPicture();
  ASSERT_EQ(RunGrafmess(folder_, {"--import", "stripes.png"}).status, 0);
  std::filesystem::remove(folder_ / "stripes.png");
  const scenario::Result result =
      RunScript("key Right\nkey Enter\nkey Enter\nkey Right\nkey Enter\nkey Enter\npace 1\n" +
                scenario::ClickAt(100, 420) + scenario::ClickAt(560, 420) +
                scenario::ClickAt(100, 80) + "wait 2\nshot dialog.png\nkey Esc\n");
  EXPECT_EQ(result.status, 0) << result.stderr_text;
  const hw::Frame dialog = Screenshot("dialog.png");
  constexpr uint32_t kLightBlue = 0x5555FF, kYellow = 0xFFFF55;
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{130, 80}, {515, 300}, {320, 222}}) {
    EXPECT_EQ(scenario::Pixel(dialog, x, y), kLightBlue) << x << "," << y;
  }
  // "linker  Diagrammreferenzwert:" on text row 7 (14 pixels a row) from column 20.
  EXPECT_TRUE(scenario::HasColour(dialog, 150, 98, 390, 111, kYellow));
}

}  // namespace
}  // namespace import_test
