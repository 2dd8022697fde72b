// The two display paths: the palette path's mode and display code, the window view, and the
// ends of the program when a picture cannot be shown.
#include <gtest/gtest.h>

#include "hw/text_log.h"
#include "picture/grafmess.h"
#include "picture/scrtools.h"
#include "picture_machine.h"

namespace picture_test {
namespace {

// Feeds hand-built PCX files through the picture display calls on an emulated PC, then reads the
// result back from video mode, display code, palette registers and plane memory. Each picture is
// written to disk first, because the calls take a file name. Keys are queued on the host before
// the call that is to consume them. A picture that cannot be shown ends the program by throwing
// hw::ProgramExit, which the tests catch to read the status.
class Display : public PictureMachine {
 protected:
  static PcxFields Coloured() {
    PcxFields f;
    // Falls from 200 to 12 at i = 47, so no byte wraps and each of the 16 colours differs.
    for (size_t i = 0; i < 48; ++i) f.palette[i] = static_cast<uint8_t>(200 - i * 4);
    return f;
  }
  // The whole picture as literal lines: line y, plane p holds y % 100 + p + 1.
  static std::vector<uint8_t> Lines(int lines, int bytes_per_line = 80) {
    std::vector<uint8_t> data;
    for (int y = 0; y < lines; ++y) {
      for (int p = 0; p < 4; ++p) {
        // A run count reaches at most 63, so a plane line is split into two runs. 80 bytes give
        // 0xE8 (40) twice; with an odd length the second run takes the extra byte.
        data.insert(data.end(), {static_cast<uint8_t>(0xC0 + bytes_per_line / 2),
                                 static_cast<uint8_t>(y % 100 + p + 1),
                                 static_cast<uint8_t>(0xC0 + bytes_per_line - bytes_per_line / 2),
                                 static_cast<uint8_t>(y % 100 + p + 1)});
      }
    }
    return data;
  }
  int EndStatus(const std::string& name) {
    try {
      picture::ShowPcxWithPalette(name);
    } catch (const hw::ProgramExit& exit) {
      return exit.status;
    }
    // Reached only when the picture was shown and the call returned normally.
    return -1;
  }
  std::string TextLog() const { return test::ReadText(folder_ / "text.log"); }
};

TEST_F(Display, PalettePathLoadsThePictureAndItsPalette) {
  WriteFile("BILD.PCX", MakePcx(Coloured(), Lines(480)));
  picture::ShowPcxWithPalette("BILD.PCX");
  EXPECT_EQ(pc_->video_mode(), 0x12);
  EXPECT_EQ(gfx::UiConfig(gfx::kDisplayCode), 8);
  EXPECT_EQ(pc_->vga().palette(5), 5);
  // Green of entry 5 is palette byte 5 * 3 + 1 = 16: 136 in the file, 34 in the DAC's six-bit
  // range.
  EXPECT_EQ(pc_->vga().dac(5).g, (200 - 16 * 4) / 4);
  EXPECT_EQ(Plane(3, 479 * 80 + 79), 479 % 100 + 4);
}

TEST_F(Display, VerticalResolution350SwitchesToTheEgaScreen) {
  PcxFields f = Coloured();
  f.vres = 350;
  f.palette[3 * 2] = 0xFF;  // entry 2: red 3, green and blue as the table gives
  f.palette[3 * 2 + 1] = 0x00;
  f.palette[3 * 2 + 2] = 0x00;
  WriteFile("BILD.PCX", MakePcx(f, Lines(480)));
  picture::ShowPcxWithPalette("BILD.PCX");
  EXPECT_EQ(pc_->video_mode(), 0x10);
  EXPECT_EQ(gfx::UiConfig(gfx::kDisplayCode), 5);
  // 0x24 sets bits 2 and 5, the two red bits of an EGA colour.
  EXPECT_EQ(pc_->vga().palette(2), 0x24);
  EXPECT_EQ(Plane(0, 349 * 80), 349 % 100 + 1);
}

TEST_F(Display, StandardPaletteForOtherVersions) {
  PcxFields f = Coloured();
  f.version = 3;
  WriteFile("BILD.PCX", MakePcx(f, Lines(480)));
  // A marker colour, so that the 42 and 0 below must come from the call. The file's own entry 5
  // would give 35 and 34.
  pc_->vga().SetDac(5, {1, 1, 1});
  picture::ShowPcxWithPalette("BILD.PCX");
  const hw::DacEntry magenta = pc_->vga().dac(pc_->vga().palette(5));
  EXPECT_EQ(magenta.r, 42);
  EXPECT_EQ(magenta.g, 0);
}

TEST_F(Display, PicturesTheScreenCannotShowEndTheProgram) {
  PcxFields f;
  f.hres = 720;
  WriteFile("HERC.PCX", MakePcx(f, Lines(2)));
  EXPECT_EQ(EndStatus("HERC.PCX"), 2);
  EXPECT_EQ(pc_->ending_status(), hw::kExitErrorEnd);
  EXPECT_EQ(gfx::UiConfig(gfx::kDisplayCode), 8);

  host_.ThenKeyCode(' ', hw::scan::kSpace);
  EXPECT_EQ(EndStatus("NONE.PCX"), 2);
  EXPECT_EQ(pc_->video_mode(), 0x10);
  f.encoding = 2;
  WriteFile("RAW.PCX", MakePcx(f));
  host_.ThenKeyCode(' ', hw::scan::kSpace);
  EXPECT_EQ(EndStatus("RAW.PCX"), 2);
}

TEST_F(Display, CgaScreenTakesTheCgaDecoder) {
  gfx::UiConfig(gfx::kDisplayCode) = 4;
  PcxFields f;
  f.vres = 200;
  f.planes = 1;
  f.ymax = 1;
  WriteFile("CGA.PCX", MakePcx(f, {0xFF, 0x5A, 0xD1, 0x5A, 0xFF, 0x66, 0xD1, 0x66}));
  picture::ShowPcxWithPalette("CGA.PCX");
  EXPECT_EQ(pc_->video_mode(), 0x06);
  EXPECT_EQ(gfx::UiConfig(gfx::kDisplayCode), 6);
  EXPECT_EQ(pc_->memory()[0xB8000 + 79], 0x5A);
  EXPECT_EQ(pc_->memory()[0xB8000 + 0x2000], 0x66);
}

TEST_F(Display, WideSamplePicturesScrollInTheWindowView) {
  PcxFields f = Coloured();
  f.bytes_per_line = 82;
  f.ymax = 479;
  std::vector<uint8_t> data;
  for (int y = 0; y < 480; ++y) {
    for (int p = 0; p < 4; ++p) {
      // Values stay at 82 or below, under the run marker, so they decode as literals and each
      // names its byte column, counted from 1.
      for (int k = 0; k < 82; ++k) data.push_back(static_cast<uint8_t>(k + 1));
    }
  }
  WriteFile("WIDE.PCX", MakePcx(f, data));
  host_.ThenKeyCode(0, hw::scan::kRight);
  host_.ThenKeyCode('x', 0x2D);
  host_.ThenKeyCode(27, hw::scan::kEscape);
  picture::ShowPcxWithPalette("WIDE.PCX");
  EXPECT_EQ(Plane(0, 0), 3);  // byte column 3 = bytes per line - 79
  EXPECT_EQ(Plane(3, 479 * 80 + 77), 80);
  // The first view starts at column 1 and puts 79 here. From column 3 only 78 bytes remain within
  // the width, offsets 0 to 77.
  EXPECT_EQ(Plane(3, 479 * 80 + 78), 79);  // drawn before, never past the width
}

TEST_F(Display, MissingStartPictureEndsAfterItsMessageAndAKey) {
  hw::TextLog log(folder_ / "text.log");
  pc_->SetTextLog(&log);
  host_.ThenKeyCode('a', 0x1E);
  int status = -1;
  try {
    picture::ShowPcxBuffered("grafmess.pic");
  } catch (const hw::ProgramExit& exit) {
    status = exit.status;
  }
  log.Flush();
  // The log is a local object, so the machine must let go of it before the test returns.
  pc_->SetTextLog(nullptr);
  EXPECT_EQ(status, hw::kExitErrorEnd);
  EXPECT_EQ(pc_->ending_status(), hw::kExitErrorEnd);
  EXPECT_EQ(host_.bells(), 1);
  EXPECT_NE(TextLog().find("tty notwendige PCX-Grafik: grafmess.pic konnte nicht geladen werden"),
            std::string::npos)
      << TextLog();
}

TEST_F(Display, BufferedPathClearsAndKeepsModeAndPalette) {
  // Every plane starts filled, so the zeros expected in planes 1 and 2 prove the clearing: the
  // one-plane picture writes plane 0 alone.
  FillPlanes(0xFF);
  pc_->vga().SetDac(1, {9, 9, 9});
  PcxFields f;
  f.planes = 1;
  f.ymax = 479;
  std::vector<uint8_t> data;
  for (int y = 0; y < 480; ++y) data.insert(data.end(), {0xFF, 0x81, 0xD1, 0x81});
  WriteFile("grafmess.pic", MakePcx(f, data));
  picture::ColourPicture() = 0;
  picture::CurrentPicture() = "grafmess.pic";
  picture::ShowCurrentPicture();
  EXPECT_EQ(Plane(0, 479 * 80 + 79), 0x81);
  EXPECT_EQ(Plane(1, 479 * 80 + 79), 0);
  EXPECT_EQ(Plane(2, 0), 0);
  EXPECT_EQ(Plane(2, 480 * 80), 0xFF);  // off-screen memory keeps what is saved there
  EXPECT_EQ(pc_->vga().dac(1).r, 9);
  EXPECT_EQ(pc_->video_mode(), 0x12);
}

}  // namespace
}  // namespace picture_test
