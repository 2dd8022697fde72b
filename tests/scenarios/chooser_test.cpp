// Choosing a picture through the whole program: the list, its cancel, the refusals, and a folder
// where the list cannot be written.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>

#include <string>
#include <vector>

#include "scenario.h"
#include "support/log_lines.h"
#include "support/pcx_bytes.h"
#include "support/temp_folder.h"

namespace scenario {
namespace {

constexpr uint32_t kRed = 0xAA0000, kLightRed = 0xFF5555, kWhite = 0xFFFFFF, kBlue = 0x0000AA;

// The picture below the menu's drop-downs and above the status bar.
std::vector<uint32_t> PictureArea(const hw::Frame& frame) {
  if (frame.rgb.size() < 640u * 480u) return {};
  return std::vector<uint32_t>(frame.rgb.begin() + 640 * 64, frame.rgb.begin() + 640 * 448);
}

// A 640x480 picture of four planes in colour 4 (red), with the standard 16-colour palette.
std::vector<uint8_t> RedPicture() {
  return test::PlainPcx(4, test::EgaFields());
}

// The header of an 800x600 picture with one plane of 8 bits, and a little data.
std::vector<uint8_t> WidePicture() {
  test::PcxFields fields;
  fields.bits_per_pixel = 8;
  fields.xmax = 799;
  fields.ymax = 599;
  fields.hres = fields.vres = 0;
  fields.planes = 1;
  fields.bytes_per_line = 800;
  return test::MakePcx(fields, std::vector<uint8_t>(64, 0));
}

using Chooser = ScenarioTest;

constexpr const char* kOpenChooser = "key Right\nkey Enter\n";

TEST_F(Chooser, ListsThePicturesInDosOrderAndOpensTheChosenOne) {
  PutStartPicture();
  WriteFile("c.pcx", RedPicture());
  WriteFile("A.PCX", RedPicture());
  WriteFile("b.pcx", RedPicture());
  // Down and Enter open B.PCX; then Diagramm (Kalibrieren not highlighted) and Tools.
  const Result result = RunScript(std::string(kOpenChooser) +
                                  "key Down\nkey Enter\nkey Right\nkey Down\nshot diagramm.png\n"
                                  "key Right\nshot tools.png\n");
  EXPECT_EQ(result.status, 0) << result.stderr_text;
  EXPECT_TRUE(HasLine(result, "80 17 A        PCX "));
  EXPECT_TRUE(HasLine(result, "96 17 B        PCX "));
  EXPECT_TRUE(HasLine(result, "112 17 C        PCX "));
  EXPECT_TRUE(HasLine(result, "128 15 ╚══════════════╝"));
  const hw::Frame end = Screenshot();
  EXPECT_EQ(Pixel(end, 320, 300), kRed);
  // A .PCX picture can be calibrated and recoloured: neither entry is drawn disabled.
  EXPECT_FALSE(HasColour(Screenshot("diagramm.png"), 96, 16, 320, 31, kLightRed));
  EXPECT_FALSE(HasColour(Screenshot("tools.png"), 176, 32, 440, 47, kLightRed));
}

TEST_F(Chooser, EscapeShowsTheStartPictureAgainAndDisablesItsCommands) {
  PutStartPicture();
  WriteFile("A.PCX", RedPicture());
  const Result result = RunScript(std::string("key Right\nshot start.png\nkey Enter\n") +
                                  "key Enter\nkey Enter\nkey Esc\nshot again.png\n"
                                  "key Right\nkey Down\nshot diagramm.png\nkey Right\n"
                                  "shot tools.png\n");
  EXPECT_EQ(result.status, 0) << result.stderr_text;
  EXPECT_EQ(PictureArea(Screenshot("again.png")), PictureArea(Screenshot("start.png")));
  EXPECT_TRUE(HasColour(Screenshot("diagramm.png"), 96, 16, 320, 31, kLightRed));
  EXPECT_TRUE(HasColour(Screenshot("tools.png"), 176, 32, 440, 47, kLightRed));
}

TEST_F(Chooser, AFileThatIsNoPcxIsRefusedInABoxThirtySixColumnsWide) {
  PutStartPicture();
  WriteFile("BAD.PCX", std::string(300, 'A'));
  const Result result = RunScript(std::string("key Right\nshot start.png\nkey Enter\n") +
                                  "key Enter\nshot box.png\nkey Enter\n");
  EXPECT_EQ(result.status, 0) << result.stderr_text;
  EXPECT_TRUE(HasLine(result, "240 24 Laut File-Identifizierungsnummer"));
  EXPECT_TRUE(HasLine(result, "256 24 handelt es sich hierbei nicht um"));
  EXPECT_TRUE(HasLine(result, "272 24 ein PCX-File!"));
  // Columns 22 to 57: the fill from pixel 168, the frame one pixel inside on both sides.
  const hw::Frame box = Screenshot("box.png");
  EXPECT_EQ(Pixel(box, 168, 260), kWhite);
  EXPECT_EQ(Pixel(box, 169, 260), kBlue);
  EXPECT_EQ(Pixel(box, 454, 260), kBlue);
  EXPECT_EQ(Pixel(box, 455, 260), kWhite);
  EXPECT_EQ(PictureArea(Screenshot()), PictureArea(Screenshot("start.png")));
}

TEST_F(Chooser, APictureOfAnotherSizeIsRefusedWithItsSizeAndTheCurrentPictureStays) {
  PutStartPicture();
  WriteFile("A.PCX", RedPicture());
  WriteFile("BIG.PCX", WidePicture());
  // Open A.PCX, then try BIG.PCX.
  const Result result =
      RunScript(std::string(kOpenChooser) + "key Enter\nkey Enter\nkey Down\nkey Enter\n" +
                "shot box.png\nkey Enter\n");
  EXPECT_EQ(result.status, 0) << result.stderr_text;
  // The message lines, in column 11 from row 16 on, joined again.
  const std::string message = test::JoinedTexts(
      result.log, [](const test::LoggedText& t) { return t.column == 11 && t.y >= 240; });
  EXPECT_NE(message.find("Das PCX-File entspricht nicht"), std::string::npos) << message;
  EXPECT_NE(message.find("BIG.PCX"), std::string::npos) << message;
  EXPECT_TRUE(message.ends_with(" 800 x 600 x 256 . ")) << message;
  // The box starts in column 9.
  const hw::Frame box = Screenshot("box.png");
  EXPECT_EQ(Pixel(box, 64, 260), kWhite);
  EXPECT_EQ(Pixel(box, 65, 260), kBlue);
  EXPECT_EQ(Pixel(Screenshot(), 320, 300), kRed);  // A.PCX is still the picture
}

TEST_F(Chooser, AHostNameOutsideDosIsListedByItsAliasAndOpens) {
  PutStartPicture();
  WriteFile("Messung vom Mai 2026.pcx", RedPicture());
  const Result result = RunScript(std::string(kOpenChooser) + "key Enter\n");
  EXPECT_EQ(result.status, 0) << result.stderr_text;
  EXPECT_TRUE(HasLine(result, "80 17 MESSUN~1 PCX "));
  EXPECT_EQ(Pixel(Screenshot(), 320, 300), kRed);
}

constexpr const char* kNoPictureLines[] = {
    "160 25 Es existieren keine", "176 25 Scannerbilddateien *.PCX für",
    "192 25 das Programm GRAFMESS 1.0 im", "208 25 aktuellem Verzeichnis"};

// Leaving through "Beenden" shows that the program goes on after the message.
constexpr const char* kKeyThenExit = "key x\nkey Left\nkey Left\nkey Enter\n";

TEST_F(Chooser, NoPictureShowsTheFourLineBoxAndNothingElseHappens) {
  PutStartPicture();
  const Result result = RunScript(std::string("key Right\nshot start.png\nkey Enter\n") +
                                  "shot box.png\n" + kKeyThenExit);
  EXPECT_EQ(result.status, 0) << result.stderr_text;
  for (const char* line : kNoPictureLines) EXPECT_TRUE(HasLine(result, line)) << line;
  EXPECT_EQ(Pixel(Screenshot("box.png"), 8 * 22 + 1, 170), kBlue);  // the frame in column 23
}

class ReadOnlyChooser : public ScenarioTest {
 protected:
  // Runs the program on a read-only folder "pictures" inside the test folder, holding the
  // start picture and A.PCX; the run's own files go to the test folder. 77: no private mounts.
  Result RunOnReadOnlyFolder(const std::string& script) {
    const std::filesystem::path pictures = folder_ / "pictures";
    std::filesystem::create_directories(pictures);
    PutStartPicture();
    const std::string start = test::ReadText(folder_ / "grafmess.pic");
    const std::vector<uint8_t> picture = RedPicture();
    RunOptions options;
    options.prepare = [&] {
      if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) ||
          mount("tmpfs", pictures.c_str(), "tmpfs", 0, "size=1m") != 0) {
        return false;
      }
      test::WriteText(pictures / "grafmess.pic", start);
      test::WriteBytes(pictures / "A.PCX", picture);
      return mount(nullptr, pictures.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    };
    return RunScript(script, {"--dir", "pictures"}, options);
  }
};

TEST_F(ReadOnlyChooser, AFolderWhereTheListCannotBeWrittenGivesAMessageAndGoesOn) {
  const Result result = RunOnReadOnlyFolder(std::string(kOpenChooser) + kKeyThenExit);
  if (result.status == 77) GTEST_SKIP() << "no private mounts here";
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(HasLine(result, "160 25 Die Dateiliste FILELIST.TMP"));
  bool told = false;
  for (const std::string& line : result.log) {
    told = told || line.find("konnte nicht angelegt werden") != std::string::npos;
  }
  EXPECT_TRUE(told);
  EXPECT_TRUE(HasLine(result, "464 22 Programm wird ordnungsgemäß beendet."));
}

}  // namespace
}  // namespace scenario
