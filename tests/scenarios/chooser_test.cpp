// Choosing a picture through the whole program: the list, its cancel, the refusals, and a folder
// where the list cannot be written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scenario.h"

namespace scenario {
namespace {

constexpr uint32_t kRed = 0xAA0000, kLightRed = 0xFF5555, kWhite = 0xFFFFFF, kBlue = 0x0000AA;

uint32_t Pixel(const hw::Frame& frame, int x, int y) {
  return frame.rgb.at(static_cast<size_t>(y * frame.width + x));
}

// Whether any pixel of the rectangle has this colour.
bool HasColour(const hw::Frame& frame, int x1, int y1, int x2, int y2, uint32_t colour) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (Pixel(frame, x, y) == colour) return true;
    }
  }
  return false;
}

// The picture below the menu's drop-downs and above the status bar.
std::vector<uint32_t> PictureArea(const hw::Frame& frame) {
  if (frame.rgb.size() < 640u * 480u) return {};
  return std::vector<uint32_t>(frame.rgb.begin() + 640 * 64, frame.rgb.begin() + 640 * 448);
}

void Word(std::string& pcx, size_t at, int value) {
  pcx[at] = static_cast<char>(value & 0xFF);
  pcx[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// A 640x480 picture of four planes in colour 4 (red), with the standard 16-colour palette.
std::string RedPicture() {
  std::string pcx(128, '\0');
  pcx[0] = 10;
  pcx[1] = 5;
  pcx[2] = 1;
  pcx[3] = 1;
  Word(pcx, 8, 639);
  Word(pcx, 10, 479);
  Word(pcx, 12, 640);
  Word(pcx, 14, 480);
  for (int i = 0; i < 16; ++i) {
    const int bright = (i >> 3) * 85;
    const int rgb[3] = {(i >> 2 & 1) * 170 + bright, (i >> 1 & 1) * 170 + bright,
                        (i & 1) * 170 + bright};
    for (int c = 0; c < 3; ++c) pcx[size_t(16 + 3 * i + c)] = static_cast<char>(rgb[c]);
  }
  pcx[16 + 3 * 6 + 1] = 85;  // brown
  pcx[65] = 4;
  Word(pcx, 66, 80);
  for (int line = 0; line < 480; ++line) {
    for (int plane = 0; plane < 4; ++plane) {
      const char byte = plane == 2 ? '\xFF' : '\0';
      pcx += {'\xFF', byte, '\xD1', byte};  // 63 + 17 bytes
    }
  }
  return pcx;
}

// The header of an 800x600 picture with one plane of 8 bits, and a little data.
std::string WidePicture() {
  std::string pcx(128 + 64, '\0');
  pcx[0] = 10;
  pcx[1] = 5;
  pcx[2] = 1;
  pcx[3] = 8;
  Word(pcx, 8, 799);
  Word(pcx, 10, 599);
  pcx[65] = 1;
  Word(pcx, 66, 800);
  return pcx;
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
  std::string message;
  for (const std::string& line : result.log) {
    std::istringstream fields(line);
    int y = 0, column = 0;
    if (!(fields >> y >> column) || column != 11 || y < 240) continue;
    message += line.substr(line.find(' ', line.find(' ') + 1) + 1) + " ";
  }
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
    const std::string start = ReadAll(folder_ / "grafmess.pic");
    const std::string picture = RedPicture();
    WriteFile("s.txt", script);
    const pid_t child = fork();
    if (child == 0) {
      if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) ||
          mount("tmpfs", pictures.c_str(), "tmpfs", 0, "size=1m") != 0) {
        _exit(77);
      }
      std::ofstream(pictures / "grafmess.pic", std::ios::binary) << start;
      std::ofstream(pictures / "A.PCX", std::ios::binary) << picture;
      if (mount(nullptr, pictures.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        _exit(77);
      if (chdir(folder_.c_str()) != 0) _exit(127);
      const int out = open("/dev/null", O_WRONLY);
      dup2(out, 1);
      dup2(out, 2);
      std::string binary = GRAFMESS_BINARY;
      std::vector<std::string> args{binary,    "--headless",   "--script", "s.txt", "--text-log",
                                    "log.txt", "--screenshot", "end.png",  "--dir", "pictures"};
      std::vector<char*> argv;
      for (std::string& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      execv(binary.c_str(), argv.data());
      _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    Result result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream log(ReadAll(folder_ / "log.txt"));
    for (std::string line; std::getline(log, line);) result.log.push_back(line);
    return result;
  }

  static std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(ReadOnlyChooser, AFolderWhereTheListCannotBeWrittenGivesAMessageAndGoesOn) {
  const Result result = RunOnReadOnlyFolder(std::string(kOpenChooser) + kKeyThenExit);
  if (result.status == 77) GTEST_SKIP() << "no private mounts here";
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(HasLine(result, "160 25 Das Verzeichnis kann nicht"));
  bool told = false;
  for (const std::string& line : result.log) {
    told = told || line.find("konnte nicht angelegt werden") != std::string::npos;
  }
  EXPECT_TRUE(told);
  EXPECT_TRUE(HasLine(result, "464 22 Programm wird ordnungsgemäß beendet."));
}

}  // namespace
}  // namespace scenario
