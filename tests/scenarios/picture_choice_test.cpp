// Choosing a picture as a user does: the sample charts, long and short lists, keys and double
// clicks in the list, and a host file with a long name that is opened and written back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "scenario.h"
#include "support/case_name.h"
#include "support/pcx_bytes.h"
#include "support/temp_folder.h"

namespace scenario {
namespace {

constexpr uint32_t kRed = 0xAA0000, kBlue = 0x0000AA, kLightRed = 0xFF5555, kYellow = 0xFFFF55;
constexpr const char* kOpenChooser = "key Right\nkey Enter\n";

// A 640x480 picture of four planes in one colour, with the standard palette.
std::vector<uint8_t> PlainPicture(int colour) {
  return test::PlainPcx(colour, test::EgaFields());
}

using PictureChoice = ScenarioTest;

// The charts the generator makes are listed in DOS order; the one chosen is shown and can be
// calibrated and recoloured.
TEST_F(PictureChoice, TheSampleChartsAreListedAndTheChosenOneEnablesItsCommands) {
  const std::filesystem::path samples = GRAFMESS_SAMPLES;
  if (!std::filesystem::exists(samples / "LINEAR.PCX")) GTEST_SKIP() << "no sample charts";
  for (const char* name : {"grafmess.pic", "LINE2.PCX", "LINEAR.PCX", "LOGX.PCX", "SLANTED.PCX"})
    std::filesystem::copy_file(samples / name, folder_ / name);
  const Result result = RunScript(std::string(kOpenChooser) +
                                  "key Down\nkey Enter\nshot chart.png\nkey Right\nkey Down\n"
                                  "shot diagramm.png\nkey Right\nshot tools.png\n");
  EXPECT_EQ(result.status, 0) << result.stderr_text;
  int row = 80;
  for (const char* entry : {"LINE2    PCX ", "LINEAR   PCX ", "LOGX     PCX ", "SLANTED  PCX "}) {
    EXPECT_TRUE(HasLine(result, std::to_string(row) + " 17 " + entry)) << entry;
    row += 16;
  }
  const std::string linear = test::ReadText(samples / "LINEAR.PCX");
  EXPECT_EQ(test::ReadText(folder_ / "LINEAR.PCX"), linear);
  EXPECT_NE(Screenshot("chart.png").rgb, Screenshot("diagramm.png").rgb);
  EXPECT_FALSE(HasColour(Screenshot("diagramm.png"), 96, 17, 320, 32, kLightRed));
  EXPECT_FALSE(HasColour(Screenshot("tools.png"), 176, 33, 440, 48, kLightRed));
}

struct ListCase {
  int pictures;
  bool scrolls;
};

class ListLength : public ScenarioTest, public testing::WithParamInterface<ListCase> {};

// Entries stand on rows 6 to 28 either way; only the longer list has the bar in column 30.
TEST_P(ListLength, EntryRowsAndTheScrollBar) {
  PutStartPicture();
  const std::vector<uint8_t> picture = PlainPicture(4);
  for (int i = 1; i <= GetParam().pictures; ++i) {
    std::string name = "P00.PCX";
    name[1] = static_cast<char>('0' + i / 10);
    name[2] = static_cast<char>('0' + i % 10);
    WriteFile(name, picture);
  }
  const Result result = RunScript(std::string(kOpenChooser) + "key Esc\n");
  EXPECT_EQ(result.status, 0) << result.stderr_text;
  EXPECT_TRUE(HasLine(result, "80 17 P01      PCX "));
  EXPECT_TRUE(HasLine(result, "432 17 P23      PCX "));
  EXPECT_FALSE(HasLine(result, "448 17 P24      PCX "));
  EXPECT_EQ(HasLine(result, "80 30 ↑"), GetParam().scrolls);
  EXPECT_EQ(HasLine(result, "432 30 ↓"), GetParam().scrolls);
  EXPECT_EQ(HasLine(result, "80 30 ║"), !GetParam().scrolls);
}

INSTANTIATE_TEST_SUITE_P(Table, ListLength,
                         testing::Values(ListCase{23, false}, ListCase{24, true}),
                         [](const auto& row) {
                           return "Pictures" + std::to_string(row.param.pictures);
                         });

struct ChoiceCase {
  const char* keys;
  const char* red;  // the picture that the keys choose
};

class ListChoice : public ScenarioTest, public testing::WithParamInterface<ChoiceCase> {};

// The chosen picture is the only red one.
TEST_P(ListChoice, KeysAndClicksChooseTheEntry) {
  PutStartPicture();
  for (const char* name : {"A1.PCX", "B1.PCX", "B2.PCX", "C1.PCX"}) {
    WriteFile(name, PlainPicture(std::string(name) == GetParam().red ? 4 : 1));
  }
  const Result result = RunScript(std::string(kOpenChooser) + GetParam().keys);
  EXPECT_EQ(result.status, 0) << result.stderr_text;
  EXPECT_EQ(Pixel(Screenshot(), 320, 300), kRed) << GetParam().keys;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ListChoice,
    testing::Values(ChoiceCase{"key Up\nkey Enter\n", "C1.PCX"},        // wraps to the last
                    ChoiceCase{"key b\nkey b\nkey Enter\n", "B2.PCX"},  // next with that initial
                    ChoiceCase{"key c\nkey Enter\n", "C1.PCX"},
                    // entry 2 is row 7: two clicks 0.1 s (under 2 ticks) apart
                    ChoiceCase{"wait 1\npace 0.1\nclick 150 100\nclick 150 100\n", "B1.PCX"}),
    [](const auto& row) { return test::WordsName(row.param.keys); });

// Clicks a second apart only select; Escape then gives the start picture.
TEST_F(PictureChoice, SlowClicksOnlySelect) {
  PutStartPicture();
  WriteFile("A1.PCX", PlainPicture(1));
  WriteFile("B1.PCX", PlainPicture(4));
  const Result result = RunScript(std::string(kOpenChooser) +
                                  "pace 1\nclick 150 100\nclick 150 100\nshot list.png\n");
  EXPECT_EQ(result.status, 0) << result.stderr_text;
  EXPECT_TRUE(HasLine(result, "96 17 B1       PCX "));
  EXPECT_NE(Pixel(Screenshot("list.png"), 320, 300), kRed);
}

// The colour change writes the long-named host file itself, which then opens in its new colour.
TEST_F(PictureChoice, ALongHostNameOpensByItsAliasAndIsWrittenBack) {
  PutStartPicture();
  const std::string name = "Messung vom Mai 2026.pcx";
  const std::string original = test::AsString(PlainPicture(4));
  WriteFile(name, original);
  const Result result = RunScript(std::string(kOpenChooser) +
                                  "key Enter\nkey Right\nkey Down\nkey Right\nkey Down\nkey Enter\n"
                                  "key 4\nkey Enter\nkey 1\nkey 4\nkey Enter\nkey j\nkey Enter\n");
  EXPECT_EQ(result.status, 0) << result.stderr_text;
  EXPECT_TRUE(HasLine(result, "80 17 MESSUN~1 PCX "));
  std::string told;
  for (const std::string& line : result.log) told += line + "\n";
  EXPECT_NE(told.find("MESSUN~1.PCX gespeichert"), std::string::npos) << told;
  const std::string written = test::ReadText(folder_ / name);
  EXPECT_NE(written, original);
  int pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    std::string ext = entry.path().extension().string();
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    pictures += ext == ".PCX";
  }
  EXPECT_EQ(pictures, 1) << "a twin was written";

  const Result again = RunScript(std::string(kOpenChooser) + "key Enter\n");
  EXPECT_EQ(again.status, 0) << again.stderr_text;
  EXPECT_EQ(Pixel(Screenshot(), 320, 300), kYellow);
}

}  // namespace
}  // namespace scenario
