// The import through the real binary: every format in, a picture out that the program's own
// decoder reads with the program's colours kept; the name, the write and every refusal.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "image_files.h"
#include "import_run.h"
#include "picture/pcx_encoding.h"
#include "program_picture.h"
#include "scenarios/scenario.h"
#include "support/temp_folder.h"

namespace import_test {
namespace {

using scenario::Result;

// The standard 640x480 colours as the written header holds them (6-bit DAC values times 4).
constexpr std::array<std::array<uint8_t, 3>, 16> kStandard = {{{0, 0, 0},
                                                               {0, 0, 168},
                                                               {0, 168, 0},
                                                               {0, 168, 168},
                                                               {168, 0, 0},
                                                               {168, 0, 168},
                                                               {168, 84, 0},
                                                               {168, 168, 168},
                                                               {84, 84, 84},
                                                               {84, 84, 252},
                                                               {84, 252, 84},
                                                               {84, 252, 252},
                                                               {252, 84, 84},
                                                               {252, 84, 252},
                                                               {252, 252, 84},
                                                               {252, 252, 252}}};

// An 8-bit PCX of any size with its 256-colour palette at the end, encoded with the
// program's run-length rule.
std::vector<uint8_t> Pcx256(const RgbPicture& picture) {
  std::vector<uint8_t> file(128, 0);
  file[0] = 0x0A, file[1] = 5, file[2] = 1, file[3] = 8, file[65] = 1;
  const auto put = [&file](size_t at, int v) {
    file[at] = static_cast<uint8_t>(v), file[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  put(8, picture.width - 1), put(10, picture.height - 1), put(66, picture.width);
  std::vector<uint32_t> colours;
  for (int y = 0; y < picture.height; ++y) {
    std::vector<uint8_t> line;
    for (int x = 0; x < picture.width; ++x) {
      const uint32_t c = picture.At(x, y);
      auto it = std::find(colours.begin(), colours.end(), c);
      if (it == colours.end()) it = colours.insert(colours.end(), c);
      line.push_back(static_cast<uint8_t>(it - colours.begin()));
    }
    picture::EncodePlaneLine(line, file);
  }
  file.push_back(0x0C);
  for (size_t i = 0; i < 256; ++i) {
    const uint32_t c = i < colours.size() ? colours[i] : 0;
    file.insert(file.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
  }
  return file;
}

class ImportTest : public scenario::ScenarioTest {
 protected:
  ImportRun Import(const std::string& image, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--import", image};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunGrafmess(folder_, args);
  }
  std::vector<std::string> FolderNames() const { return test::FileNames(folder_); }
  ProgramPicture Written(const std::string& name) {
    return DecodeWithProgram(test::ReadBytes(folder_ / name));
  }
};

// ---- Every format -------------------------------------------------------------------------

struct Format {
  const char* name;
  const char* file;
  std::function<void(const std::filesystem::path&)> write;
  std::vector<std::string> extra;
};

class EveryFormat : public ImportTest, public testing::WithParamInterface<Format> {};

// An 800x600 picture fits 640x480 exactly at 0.8: its black square covers x 106..319 and its
// red square x 320..532 of rows 160..319; the rest is white.
TEST_P(EveryFormat, ImportsWithTheProgramsColoursKept) {
  const Format& format = GetParam();
  format.write(folder_ / format.file);
  std::vector<std::string> extra = format.extra;
  const ImportRun result = Import(format.file, extra);
  ASSERT_EQ(result.status, 0) << result.err;
  const ProgramPicture picture = Written(result.out.substr(0, result.out.find(' ')));
  EXPECT_EQ(picture.planes, 4);
  EXPECT_EQ(picture.width, 640);
  EXPECT_EQ(picture.height, 480);
  for (const int entry : {0, 1, 2, 3, 7, 9, 12, 14, 15}) {
    EXPECT_EQ(picture.palette[entry], kStandard[entry]) << "entry " << entry;
  }
  EXPECT_EQ(std::count_if(picture.colours.begin(), picture.colours.end(),
                          [](uint8_t c) { return c == 2 || c == 3; }),
            0);
  EXPECT_EQ(picture.At(20, 20), 15);
  EXPECT_EQ(picture.At(213, 240), 0);
  const auto& red = picture.palette[picture.At(426, 240)];
  EXPECT_GT(red[0], 150);
  EXPECT_LT(red[1], 80);
  EXPECT_LT(red[2], 80);

  // In the program: chosen, shown with its own colours, ready for "Kalibrieren".
  std::filesystem::remove(folder_ / format.file);
  PutStartPicture();
  const Result run = RunScript(kOpenAndShowDiagramm);
  EXPECT_EQ(run.status, 0) << run.stderr_text;
  const hw::Frame shown = Screenshot("picture.png");
  EXPECT_EQ(scenario::Pixel(shown, 213, 240), 0x000000u);
  EXPECT_EQ(scenario::Pixel(shown, 20, 400), 0xFFFFFFu);
  // The header's 8-bit colour as the DAC holds it (a quarter) and the monitor shows it.
  uint32_t expected_red = 0;
  for (const uint8_t component : red) {
    const int dac = component / 4;
    expected_red = expected_red << 8 | static_cast<uint32_t>(4 * dac + dac / 16);
  }
  EXPECT_EQ(scenario::Pixel(shown, 426, 240), expected_red);
  const auto [x1, y1, x2, y2] = kCalibrateEntry;
  EXPECT_FALSE(scenario::HasColour(Screenshot("diagramm.png"), x1, y1, x2, y2, kDisabledEntry));
}

const RgbPicture kPicture = TestPicture(800, 600);

// The test picture written by each format's library.
using Writer = std::function<void(const std::filesystem::path&)>;
const Writer kPng = [](const auto& p) { WritePngFile(p, kPicture); };
const Writer kPng16 = [](const auto& p) { WritePng16File(p, kPicture); };
const Writer kJpeg = [](const auto& p) { WriteJpegFile(p, kPicture); };
const Writer kCmykJpeg = [](const auto& p) { WriteJpegFile(p, kPicture, 95, 0, JpegForm::kCmyk); };
const Writer kProgressiveJpeg = [](const auto& p) {
  WriteJpegFile(p, kPicture, 95, 0, JpegForm::kProgressive);
};
const Writer kTiff = [](const auto& p) { WriteTiffFile(p, kPicture); };
const Writer kBmp = [](const auto& p) { WriteBmpFile(p, kPicture); };
const Writer kGif = [](const auto& p) { WriteGifFile(p, kPicture); };
const Writer kWebp = [](const auto& p) { WriteWebpFile(p, kPicture); };
const Writer kAnimatedWebp = [](const auto& p) { WriteAnimatedWebpFile(p, kPicture); };
const Writer kPdf = [](const auto& p) { WritePdfFile(p, 800, 600); };
const Writer kPcx256 = [](const auto& p) { test::WriteBytes(p, Pcx256(kPicture)); };

INSTANTIATE_TEST_SUITE_P(
    Import, EveryFormat,
    testing::Values(Format{"Png", "chart.png", kPng, {}}, Format{"Png16", "deep.png", kPng16, {}},
                    Format{"Jpeg", "photo.jpg", kJpeg, {}},
                    Format{"ProgressiveJpeg", "layers.jpg", kProgressiveJpeg, {}},
                    Format{"CmykJpeg", "print.jpg", kCmykJpeg, {}},
                    Format{"Tiff", "scan.tif", kTiff, {}}, Format{"Bmp", "paint.bmp", kBmp, {}},
                    Format{"Gif", "anim.gif", kGif, {}}, Format{"Webp", "web.webp", kWebp, {}},
                    Format{"AnimatedWebp", "moving.webp", kAnimatedWebp, {}},
                    Format{"Pdf", "paper.pdf", kPdf, {"--page-dpi", "72"}},
                    Format{"Pcx256", "big.pcx", kPcx256, {}}),
    [](const testing::TestParamInfo<Format>& param) { return std::string(param.param.name); });

// ---- Output line, colours, names and the write ----------------------------------------------

// ---- The output line, the geometry and the two-colour form --------------------------------

// Two filled squares are no chart frame: the whole image goes in, and standard error says so.
TEST_F(ImportTest, WholeImagePrintsWhereItsCornersLanded) {
  WritePngFile(folder_ / "chart.png", kPicture);
  const ImportRun result = Import("chart.png");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "CHART.PCX 0,0 639,0 639,479 0,479\n");
  EXPECT_EQ(result.err, "grafmess: no chart frame found; the whole image is used\n");
}

// The black square's corners (x 133..400, y 200..400) become an upright rectangle of 532 by
// 398 pixels between corner centres, with at least a tenth of margin on every side; the red
// square beside it stays in view to its right.
TEST_F(ImportTest, CornersBecomeAnUprightRectangleWithMargins) {
  WritePngFile(folder_ / "chart.png", kPicture);
  const ImportRun result = Import("chart.png", {"--corners", "133,200,400,200,400,400,133,400"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "CHART.PCX 53,40 585,40 585,438 53,438\n");
  const ProgramPicture picture = Written("CHART.PCX");
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{54, 41}, {584, 437}, {320, 240}}) {
    EXPECT_EQ(picture.At(x, y), 0) << x << "," << y;
  }
  EXPECT_EQ(picture.At(40, 240), 15);
  EXPECT_EQ(picture.At(320, 20), 15);
  EXPECT_GT(picture.palette[picture.At(610, 240)][0], 150);
  EXPECT_LT(picture.palette[picture.At(610, 240)][1], 80);
}

// Corners of a strong keystone put the transform's horizon into the picture's top margin. What
// lies beyond it is no part of the photographed plane, so it is white: the black band under
// the plot, past the point where the side edges meet, must not come back upside down there.
TEST_F(ImportTest, NothingBeyondTheHorizonIsShown) {
  RgbPicture picture{800, 600, std::vector<uint8_t>(800 * 600 * 3, 255)};
  picture.Fill(0, 400, 800, 600, 0x000000);
  WritePngFile(folder_ / "steep.png", picture);
  const ImportRun result = Import("steep.png", {"--corners", "0,0,800,0,405,300,395,300"});
  ASSERT_EQ(result.status, 0) << result.err;
  const ProgramPicture written = Written("STEEP.PCX");
  int dark = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 640; ++x) dark += written.At(x, y) != 15;
  }
  EXPECT_EQ(dark, 0);
}

TEST_F(ImportTest, TwoColoursWriteOnePlaneOfBlackAndWhite) {
  WritePngFile(folder_ / "chart.png", kPicture);
  const ImportRun result = Import("chart.png", {"--colours", "2"});
  ASSERT_EQ(result.status, 0) << result.err;
  const ProgramPicture picture = Written("CHART.PCX");
  EXPECT_EQ(picture.planes, 1);
  EXPECT_EQ(picture.palette[0], kStandard[0]);
  EXPECT_EQ(picture.palette[1], kStandard[15]);
  EXPECT_EQ(picture.At(213, 240), 0);
  EXPECT_EQ(picture.At(20, 20), 1);
  // The red square is darker than Otsu's threshold between paper and ink.
  EXPECT_EQ(picture.At(426, 240), 0);
  EXPECT_EQ(std::count_if(picture.colours.begin(), picture.colours.end(),
                          [](uint8_t c) { return c > 1; }),
            0);
}

// Seven stripes of inks of different hues, far from the program's colours, take the seven
// free entries, each close to its own colour.
TEST_F(ImportTest, FreeEntriesHoldThePicturesOwnInks) {
  const uint32_t stripes[7] = {0x208020, 0x20A0A0, 0x804000, 0xA040C0,
                               0xF080C0, 0x80C000, 0x4020A0};
  RgbPicture picture{640, 480, std::vector<uint8_t>(640 * 480 * 3, 255)};
  for (int i = 0; i < 7; ++i) picture.Fill(20 + 86 * i, 100, 80 + 86 * i, 380, stripes[i]);
  WritePngFile(folder_ / "stripes.png", picture);
  const ImportRun result = Import("stripes.png");
  ASSERT_EQ(result.status, 0) << result.err;
  const ProgramPicture written = Written("STRIPES.PCX");
  std::set<int> entries;
  for (int i = 0; i < 7; ++i) {
    const int entry = written.At(50 + 86 * i, 240);
    entries.insert(entry);
    const auto& shown = written.palette[entry];
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(shown[c], (stripes[i] >> (16 - 8 * c)) & 0xFF, 12) << "stripe " << i;
    }
  }
  EXPECT_EQ(entries, (std::set<int>{4, 5, 6, 8, 10, 11, 13}));
}

// A phone held upright writes its picture turned, with EXIF orientation 6 (turn right to
// show): the black left half of the stored 800x400 picture is the top of the 400x800 photo,
// which fits 240 pixels wide in the middle.
TEST_F(ImportTest, ExifOrientationTurnsAPhotoUpright) {
  RgbPicture stored{800, 400, std::vector<uint8_t>(800 * 400 * 3, 255)};
  stored.Fill(0, 0, 400, 400, 0x000000);
  WriteJpegFile(folder_ / "upright.jpg", stored, 95, 6);
  const ImportRun result = Import("upright.jpg");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "UPRIGHT.PCX 200,0 439,0 439,479 200,479\n");
  const ProgramPicture picture = Written("UPRIGHT.PCX");
  EXPECT_EQ(picture.At(320, 100), 0);
  EXPECT_EQ(picture.At(320, 380), 15);
  EXPECT_EQ(picture.At(100, 100), 15);
}

// A TIFF says the same with its own orientation tag: turned right (6) its black left half is
// the top of the picture, turned left (8) the bottom.
TEST_F(ImportTest, TiffOrientationTurnsAScanUpright) {
  RgbPicture stored{800, 400, std::vector<uint8_t>(800 * 400 * 3, 255)};
  stored.Fill(0, 0, 400, 400, 0x000000);
  for (const auto& [orientation, black_row, white_row] :
       std::vector<std::tuple<int, int, int>>{{6, 100, 380}, {8, 380, 100}}) {
    WriteTiffFile(folder_ / "turned.tif", stored, orientation);
    const ImportRun result = Import("turned.tif", {"--force", "--output", "TURNED"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "TURNED.PCX 200,0 439,0 439,479 200,479\n") << orientation;
    const ProgramPicture picture = Written("TURNED.PCX");
    EXPECT_EQ(picture.At(320, black_row), 0) << orientation;
    EXPECT_EQ(picture.At(320, white_row), 15) << orientation;
  }
}

TEST_F(ImportTest, TransparentPixelsAreFlattenedOnWhite) {
  RgbPicture picture{800, 600, std::vector<uint8_t>(800 * 600 * 3, 0)};  // black everywhere
  std::vector<uint8_t> alpha(800 * 600, 0);
  std::fill(alpha.begin(), alpha.begin() + 800 * 300, 255);  // the top half opaque
  WritePngWithAlpha(folder_ / "alpha.png", picture, alpha);
  const ImportRun result = Import("alpha.png");
  ASSERT_EQ(result.status, 0) << result.err;
  const ProgramPicture written = Written("ALPHA.PCX");
  EXPECT_EQ(written.At(320, 100), 0);
  EXPECT_EQ(written.At(320, 380), 15);
}

// Measuring wants clean lines: a smooth ramp becomes a few bands (one edge in black and white),
// and only with --dither the mixed pixels of error diffusion, in 16 colours and in 2.
TEST_F(ImportTest, DitheringOnlyOnRequest) {
  RgbPicture ramp{800, 600, std::vector<uint8_t>(800 * 600 * 3)};
  for (int x = 0; x < 800; ++x) ramp.Fill(x, 0, x + 1, 600, 0x010000u * (x * 255 / 799) + 0x40u);
  WritePngFile(folder_ / "ramp.png", ramp);
  const auto changes_along_row = [this](const std::string& name) {
    const ProgramPicture picture = Written(name);
    int changes = 0;
    for (int x = 1; x < 640; ++x) changes += picture.At(x, 240) != picture.At(x - 1, 240);
    return changes;
  };
  struct DitherCase {
    const char* colours;
    int most_clean_changes;
  };
  for (const DitherCase& c : {DitherCase{"16", 13}, DitherCase{"2", 1}}) {
    SCOPED_TRACE(std::string(c.colours) + " colours");
    ASSERT_EQ(Import("ramp.png", {"--colours", c.colours, "--output", "CLEAN"}).status, 0);
    ASSERT_EQ(Import("ramp.png", {"--colours", c.colours, "--output", "DITHER", "--dither"}).status,
              0);
    EXPECT_LE(changes_along_row("CLEAN.PCX"), c.most_clean_changes);
    EXPECT_GT(changes_along_row("DITHER.PCX"), 40);
    std::filesystem::remove(folder_ / "CLEAN.PCX");
    std::filesystem::remove(folder_ / "DITHER.PCX");
  }
}

// ---- Names and the write --------------------------------------------------------------------

TEST_F(ImportTest, DerivedNamesAreMadeUniqueAndNeverReplaceAPicture) {
  WritePngFile(folder_ / "Mein Diagramm.png", kPicture);
  WriteFile("meindiag.pcx", std::string("old"));
  const ImportRun first = Import("Mein Diagramm.png");
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out.substr(0, 13), "MEINDI~1.PCX ");
  const ImportRun second = Import("Mein Diagramm.png");
  EXPECT_EQ(second.out.substr(0, 13), "MEINDI~2.PCX ");
  EXPECT_EQ(test::ReadText(folder_ / "meindiag.pcx"), "old");
}

// Host names are UTF-8: a national letter becomes its DOS letter in the name, and the file the
// program lists under it is written, never a name of stray bytes.
TEST_F(ImportTest, NationalLettersInNamesStayTheirOwnLetters) {
  WritePngFile(folder_ / "K\u00e4se.png", kPicture);
  const ImportRun derived = Import("K\u00e4se.png");
  ASSERT_EQ(derived.status, 0) << derived.err;
  EXPECT_EQ(derived.out.substr(0, 10), "K\u00c4SE.PCX ");
  const ImportRun named = Import("K\u00e4se.png", {"--output", "\u00d6l"});
  ASSERT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(named.out.substr(0, 8), "\u00d6L.PCX ");
  EXPECT_EQ(FolderNames(),
            (std::vector<std::string>{"K\u00c4SE.PCX", "K\u00e4se.png", "\u00d6L.PCX"}));
}

// A folder or a symbolic link holding the derived name is no picture to keep: the next free
// name is taken, and nothing is written through the link.
TEST_F(ImportTest, DerivedNamesPassFoldersAndLinks) {
  WritePngFile(folder_ / "chart.png", kPicture);
  std::filesystem::create_directory(folder_ / "CHART.PCX");
  const std::filesystem::path outside = test::MakeTempFolder("grafmess-outside-");
  std::ofstream(outside / "target") << "kept";
  std::filesystem::create_symlink(outside / "target", folder_ / "CHART~1.PCX");
  const ImportRun result = Import("chart.png");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out.substr(0, 13), "CHART~2.PCX 0");
  EXPECT_EQ(test::ReadText(outside / "target"), "kept");
  std::filesystem::remove_all(outside);
}

// Imports of one image at the same time each get a name of their own.
TEST_F(ImportTest, ConcurrentImportsOfOneImageAllWrite) {
  WritePngFile(folder_ / "chart.png", kPicture);
  constexpr int kImports = 6;
  std::vector<ImportRun> runs(kImports);
  std::vector<std::thread> threads;
  for (ImportRun& run : runs) threads.emplace_back([&] { run = Import("chart.png"); });
  for (std::thread& thread : threads) thread.join();
  std::set<std::string> names;
  for (const ImportRun& run : runs) {
    EXPECT_EQ(run.status, 0) << run.err;
    names.insert(run.out.substr(0, run.out.find(' ')));
  }
  EXPECT_EQ(names.size(), size_t{kImports});
}

TEST_F(ImportTest, AnExistingPictureIsKeptWithoutForceAndReplacedSafelyWithIt) {
  WritePngFile(folder_ / "chart.png", kPicture);
  WriteFile("ziel.pcx", std::string("the old picture"));
  chmod((folder_ / "ziel.pcx").c_str(), 0640);
  const ImportRun kept = Import("chart.png", {"--output", "ZIEL"});
  EXPECT_EQ(kept.status, 1);
  EXPECT_EQ(kept.out, "");
  EXPECT_EQ(kept.err, "grafmess: ZIEL.PCX exists; --force replaces it\n");
  EXPECT_EQ(test::ReadText(folder_ / "ziel.pcx"), "the old picture");

  const ImportRun replaced = Import("chart.png", {"--output", "ziel", "--force"});
  ASSERT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_EQ(replaced.out.substr(0, 9), "ZIEL.PCX ");
  // The host file that holds the DOS name is replaced, so no twin appears.
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"chart.png", "ziel.pcx"}));
  EXPECT_EQ(Written("ziel.pcx").width, 640);
  struct stat info {};
  ASSERT_EQ(stat((folder_ / "ziel.pcx").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// A folder or a link holding the name --output gives is never replaced: both with and without
// --force it is named as what it is, and nothing is written through the link.
TEST_F(ImportTest, AnOutputNameThatIsNoFileIsRefusedWithOrWithoutForce) {
  WritePngFile(folder_ / "chart.png", kPicture);
  const std::filesystem::path outside = test::MakeTempFolder("grafmess-outside-");
  std::ofstream(outside / "target") << "kept";
  std::filesystem::create_symlink(outside / "target", folder_ / "ZIEL.PCX");
  for (const bool force : {false, true}) {
    SCOPED_TRACE(force ? "--force" : "no --force");
    std::vector<std::string> args = {"--output", "ZIEL"};
    if (force) args.push_back("--force");
    const ImportRun run = Import("chart.png", args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "grafmess: cannot write ZIEL.PCX: it is not a regular file\n");
  }
  EXPECT_EQ(test::ReadText(outside / "target"), "kept");
  EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "ZIEL.PCX"));
  std::filesystem::remove_all(outside);
}

// The replacement is the old file's as the drive's replacements are: same owner, same group, and
// a set-group bit that the change of owner would clear is set again.
TEST_F(ImportTest, ForceKeepsTheOwnerGroupAndModeOfTheReplacedPicture) {
  WritePngFile(folder_ / "chart.png", kPicture);
  WriteFile("ziel.pcx", std::string("the old picture"));
  const std::filesystem::path old_picture = folder_ / "ziel.pcx";
  constexpr uid_t kOwner = 4321;
  constexpr gid_t kGroup = 4322;
  if (chown(old_picture.c_str(), kOwner, kGroup) != 0) GTEST_SKIP() << "cannot give files away";
  ASSERT_EQ(chmod(old_picture.c_str(), 02640), 0);

  const ImportRun replaced = Import("chart.png", {"--output", "ZIEL", "--force"});
  ASSERT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_EQ(Written("ziel.pcx").width, 640);
  struct stat info {};
  ASSERT_EQ(stat(old_picture.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, kOwner);
  EXPECT_EQ(info.st_gid, kGroup);
  EXPECT_EQ(info.st_mode & 07777, 02640u);
}

// The picture goes in only once its line is out: where the line cannot be written, nothing is,
// neither a new picture nor a replacement nor a temporary file.
TEST_F(ImportTest, ALineThatCannotBeWrittenLeavesNoPicture) {
  WritePngFile(folder_ / "chart.png", kPicture);
  WriteFile("ziel.pcx", std::string("the old picture"));
  const std::vector<std::string> before = FolderNames();
  const struct {
    Output output;
    std::vector<std::string> extra;
  } cases[] = {
      {Output::kFull, {}},
      {Output::kClosed, {}},
      {Output::kFull, {"--output", "ZIEL", "--force"}},
      {Output::kClosed, {"--output", "NEU"}},
  };
  for (const auto& [output, extra] : cases) {
    SCOPED_TRACE(output == Output::kFull ? "/dev/full" : "closed");
    std::vector<std::string> args = {"--import", "chart.png"};
    args.insert(args.end(), extra.begin(), extra.end());
    const ImportRun run = RunGrafmess(folder_, args, output);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("grafmess: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("standard output"), std::string::npos) << run.err;
    EXPECT_EQ(FolderNames(), before);
    EXPECT_EQ(test::ReadText(folder_ / "ziel.pcx"), "the old picture");
  }
}

TEST_F(ImportTest, ABadOutputNameIsAUsageError) {
  WritePngFile(folder_ / "chart.png", kPicture);
  for (const char* name : {"NEUNZEICH", "A.B", "CON", "BAD*", ""}) {
    const ImportRun result = Import("chart.png", {"--output", name});
    EXPECT_EQ(result.status, 64) << name;
  }
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"chart.png"});
}

// A size-limited tmpfs in a private mount namespace is the folder: the picture does not fit,
// and nothing of it, not even a temporary file, stays behind.
TEST_F(ImportTest, AFullDiskWritesNothingAndLeavesNoTemporaryFile) {
  RgbPicture noise{800, 600, std::vector<uint8_t>(800 * 600 * 3)};
  uint32_t seed = 1;
  for (uint8_t& v : noise.rgb) v = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
  WritePngFile(folder_ / "noise.png", noise);
  const std::filesystem::path disk = folder_ / "disk";
  std::filesystem::create_directories(disk);
  scenario::RunOptions options;
  options.prepare = [&] {
    return unshare(CLONE_NEWNS) == 0 &&
           mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=16k") == 0;
  };
  options.finish = [&] {
    std::ofstream(folder_ / "files.txt")
        << std::distance(std::filesystem::directory_iterator(disk), {});
  };
  const Result result = Run({"--import", "noise.png", "--dir", "disk"}, options);
  if (result.status == 77) GTEST_SKIP() << "no private mounts here";
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.stderr_text.rfind("grafmess: cannot write NOISE.PCX: ", 0), 0u)
      << result.stderr_text;
  EXPECT_EQ(test::ReadText(folder_ / "files.txt"), "0");
}

// ---- Refusals -------------------------------------------------------------------------------

struct BadInput {
  const char* name;
  const char* file;
  std::function<void(const std::filesystem::path&)> write;
  std::vector<std::string> extra;
  const char* reason;  // a part of the message
};

class Refused : public ImportTest, public testing::WithParamInterface<BadInput> {};

// The first `share` of a file the library writes.
std::function<void(const std::filesystem::path&)> Cut(
    std::function<void(const std::filesystem::path&)> write, double share) {
  return [write, share](const std::filesystem::path& path) {
    write(path);
    auto bytes = test::ReadBytes(path);
    bytes.resize(static_cast<size_t>(static_cast<double>(bytes.size()) * share));
    test::WriteBytes(path, bytes);
  };
}

// A valid one-pixel PNG whose header claims `width` x `height`, its checksum mended.
std::vector<uint8_t> PngClaiming(const std::filesystem::path& scratch, uint32_t width,
                                 uint32_t height) {
  WritePngFile(scratch, TestPicture(1, 1));
  auto bytes = test::ReadBytes(scratch);
  for (int i = 0; i < 4; ++i) {
    bytes[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
    bytes[20 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
  }
  const uint32_t crc = static_cast<uint32_t>(crc32(0, bytes.data() + 12, 17));
  for (int i = 0; i < 4; ++i) bytes[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  return bytes;
}

// A progressive JPEG whose last scan comes again and again: each costs a pass over the whole
// picture, so a small file could keep the decoder busy for minutes.
void WriteJpegOfManyScans(const std::filesystem::path& path) {
  WriteJpegFile(path, kPicture, 95, 0, JpegForm::kProgressive);
  const auto bytes = test::ReadBytes(path);
  const std::vector<uint8_t> start_of_scan = {0xFF, 0xDA};
  const auto last_scan =
      std::find_end(bytes.begin(), bytes.end(), start_of_scan.begin(), start_of_scan.end());
  std::vector<uint8_t> file(bytes.begin(), bytes.end() - 2);
  for (int i = 0; i < 1000; ++i) file.insert(file.end(), last_scan, bytes.end() - 2);
  file.insert(file.end(), {0xFF, 0xD9});
  test::WriteBytes(path, file);
}

TEST_P(Refused, WithStatus65AMessageAndNothingWritten) {
  const BadInput& bad = GetParam();
  if (bad.write) bad.write(folder_ / bad.file);
  const auto before = FolderNames();
  const ImportRun result = Import(bad.file, bad.extra);
  EXPECT_EQ(result.status, 65);
  EXPECT_EQ(result.out, "");
  const std::string prefix = std::string("grafmess: ") + bad.file + ": ";
  EXPECT_EQ(result.err.rfind(prefix, 0), 0u) << result.err;
  EXPECT_NE(result.err.find(bad.reason), std::string::npos) << result.err;
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  EXPECT_EQ(FolderNames(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Import, Refused,
    testing::Values(
        BadInput{"Missing", "nowhere.png", nullptr, {}, "cannot open it"},
        BadInput{"Empty", "empty.png", [](const auto& p) { test::WriteBytes(p, {}); }, {}, "empty"},
        BadInput{"NoImage",
                 "notes.txt",
                 [](const auto& p) {
                   test::WriteBytes(p, {'h', 'e', 'l', 'l', 'o'});
                 },
                 {},
                 "not an image"},
        BadInput{"TruncatedPng", "cut.png", Cut(kPng, 0.5), {}, "PNG"},
        BadInput{"TruncatedJpeg", "cut.jpg", Cut(kJpeg, 0.6), {}, "JPEG"},
        BadInput{"TruncatedTiff", "cut.tif", Cut(kTiff, 0.5), {}, "TIFF"},
        BadInput{"TruncatedBmp", "cut.bmp", Cut(kBmp, 0.5), {}, "truncated"},
        BadInput{"TruncatedGif", "cut.gif", Cut(kGif, 0.5), {}, "GIF"},
        BadInput{"TruncatedWebp", "cut.webp", Cut(kWebp, 0.5), {}, "WebP"},
        BadInput{"TruncatedPcx", "cut.pcx", Cut(kPcx256, 0.3), {}, "truncated"},
        BadInput{"NoSuchPage",
                 "paper.pdf",
                 [](const auto& p) { WritePdfFile(p, 400, 300); },
                 {"--page", "2"},
                 "no page 2 (it has 1)"},
        BadInput{"OverTheLimitOfPixels",
                 "huge.png",
                 [](const auto& p) { test::WriteBytes(p, PngClaiming(p, 50000, 50000)); },
                 {},
                 "50000x50000 pixels, more than 2^31 pixels"},
        BadInput{"PdfPageOverTheLimitOfPixels",
                 "poster.pdf",
                 [](const auto& p) { WritePdfFile(p, 40000, 30000); },
                 {},
                 "more than 2^31 pixels at 150 dpi; a smaller --page-dpi renders fewer"},
        BadInput{
            "GifBomb",
            "bomb.gif",
            [](const auto& p) {
              // A logical screen of 60000x60000 pixels in a file of 13 bytes.
              test::WriteBytes(p, {'G', 'I', 'F', '8', '9', 'a', 0x60, 0xEA, 0x60, 0xEA, 0, 0, 0});
            },
            {},
            "more than 2^31 pixels"},
        BadInput{"WebpAnimationBomb",
                 "bomb.webp",
                 [](const auto& p) {
                   // The first frame stays small; the canvas claims 16384 pixels square.
                   WriteAnimatedWebpFile(p, kPicture);
                   auto bytes = test::ReadBytes(p);
                   for (const size_t at : {24, 27}) bytes[at] = 0xFF, bytes[at + 1] = 0x3F;
                   test::WriteBytes(p, bytes);
                 },
                 {},
                 "more than 16 megapixels"},
        BadInput{"JpegOfManyScans", "scans.jpg", WriteJpegOfManyScans, {}, "scans"},
        BadInput{"CornersOutside",
                 "chart.png",
                 kPng,
                 {"--corners", "0,0,801,0,800,600,0,600"},
                 "inside the image"},
        BadInput{"CornersCrossed",
                 "chart.png",
                 kPng,
                 {"--corners", "0,0,800,600,800,0,0,600"},
                 "convex"},
        BadInput{"CornersMirrored",
                 "chart.png",
                 kPng,
                 {"--corners", "0,0,0,600,800,600,800,0"},
                 "convex"},
        BadInput{"CornersTooClose",
                 "chart.png",
                 kPng,
                 {"--corners", "10,10,17,10,17,300,10,300"},
                 "8 pixels"}),
    [](const testing::TestParamInfo<BadInput>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace import_test
