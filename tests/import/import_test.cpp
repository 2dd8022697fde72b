// The import through the real binary: every format in, a picture out that the program's own
// decoder reads with the program's colours kept; the name, the write and every refusal.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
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
constexpr std::array<std::array<uint8_t, 3>, 16> kStandard = {{
    {0, 0, 0}, {0, 0, 168}, {0, 168, 0}, {0, 168, 168}, {168, 0, 0}, {168, 0, 168},
    {168, 84, 0}, {168, 168, 168}, {84, 84, 84}, {84, 84, 252}, {84, 252, 84}, {84, 252, 252},
    {252, 84, 84}, {252, 84, 252}, {252, 252, 84}, {252, 252, 252}}};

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
  std::vector<std::string> FolderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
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
  for (const int entry : {0, 1, 2, 3, 7, 12, 15}) {
    EXPECT_EQ(picture.palette[entry], kStandard[entry]) << "entry " << entry;
  }
  EXPECT_EQ(std::count_if(picture.colours.begin(), picture.colours.end(),
                          [](uint8_t c) { return c == 2 || c == 3; }), 0);
  EXPECT_EQ(picture.At(20, 20), 15);
  EXPECT_EQ(picture.At(213, 240), 0);
  const auto& red = picture.palette[picture.At(426, 240)];
  EXPECT_GT(red[0], 150);
  EXPECT_LT(red[1], 80);
  EXPECT_LT(red[2], 80);
}

const RgbPicture kPicture = TestPicture(800, 600);

INSTANTIATE_TEST_SUITE_P(
    Import, EveryFormat,
    testing::Values(
        Format{"Png", "chart.png", [](const auto& p) { WritePngFile(p, kPicture); }, {}},
        Format{"Jpeg", "photo.jpg", [](const auto& p) { WriteJpegFile(p, kPicture); }, {}},
        Format{"Tiff", "scan.tif", [](const auto& p) { WriteTiffFile(p, kPicture); }, {}},
        Format{"Bmp", "paint.bmp", [](const auto& p) { WriteBmpFile(p, kPicture); }, {}},
        Format{"Gif", "anim.gif", [](const auto& p) { WriteGifFile(p, kPicture); }, {}},
        Format{"Webp", "web.webp", [](const auto& p) { WriteWebpFile(p, kPicture); }, {}},
        Format{"Pdf", "paper.pdf", [](const auto& p) { WritePdfFile(p, 800, 600); },
               {"--page-dpi", "72"}},
        Format{"Pcx256", "big.pcx", [](const auto& p) { test::WriteBytes(p, Pcx256(kPicture)); },
               {}}),
    [](const testing::TestParamInfo<Format>& param) { return std::string(param.param.name); });

// ---- Output line, colours, names and the write ----------------------------------------------

}  // namespace
}  // namespace import_test
