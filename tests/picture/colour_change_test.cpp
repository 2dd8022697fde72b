// The colour change command: the dialog, the recolouring pass, the question and the write-back.
#include "picture/colour_change.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "gfx/mouse.h"
#include "gfx/screen.h"
#include "gfx/ui_config.h"
#include "hw/dos_drive.h"
#include "hw/keyboard.h"
#include "hw/pc.h"
#include "hw/text_log.h"
#include "picture/grafmess.h"
#include "picture/pcx_decoders.h"
#include "picture/pcx_writer.h"
#include "picture/pcxheadr.h"
#include "support/drive_faults.h"
#include "support/log_lines.h"
#include "support/planes.h"
#include "support/temp_folder.h"
#include "support/test_host.h"
#include "support/ui_screen.h"
#include "ui/geditor.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr const char* kPicture = "BILD.PCX";

// A press and a release of the mouse button where the pointer stands.
void Press(test::TestHost& host, int button) {
  host.ThenButton(button, true);
  host.ThenButton(button, false);
}

// A colour number as typed into a 2-character field.
std::string FieldText(int colour) {
  std::string text = std::to_string(colour);
  text.resize(2, ' ');
  return text;
}

// The colour of (x, y) for the test pictures: every colour in stripes that cut through bytes.
int PatternColour(int x, int y) {
  return (x / 3 + y / 5) % 16;
}

class ColourChange : public ::testing::Test {
 protected:
  ColourChange() {
    root_ = test::MakeTempFolder("grafmess-colour-");
    folder_ = root_ / "c";
    std::filesystem::create_directory(folder_);
    hw::PcConfig config;
    config.folder = folder_;
    pc_ = std::make_unique<hw::Pc>(config, &host_);
    scope_ = std::make_unique<hw::MachineScope>(*pc_);
    log_ = std::make_unique<hw::TextLog>(root_ / "log.txt");
    pc_->SetTextLog(log_.get());
    log_reader_ = test::LogReader(root_ / "log.txt");
    shell::ResetProgramState();
    test::StartUpScreen();
  }
  ~ColourChange() override {
    pc_->SetTextLog(nullptr);
    log_.reset();
    scope_.reset();
    pc_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  int Colour(int x, int y) const { return test::PixelColour(pc_->vga(), x, y); }
  std::vector<int> Screen() const {
    std::vector<int> pixels;
    pixels.reserve(640 * 480);
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) pixels.push_back(Colour(x, y));
    }
    return pixels;
  }
  void Paint(int (*colour)(int, int)) {
    for (int y = 0; y < 480; ++y) {
      for (int byte = 0; byte < 80; ++byte) {
        uint32_t planes = 0;
        for (int bit = 0; bit < 8; ++bit) {
          const int c = colour(byte * 8 + bit, y);
          for (int p = 0; p < 4; ++p) {
            if ((c >> p) & 1) planes |= (0x80u >> bit) << (8 * p);
          }
        }
        pc_->vga().SetPlanes(static_cast<uint16_t>(80 * y + byte), planes);
      }
    }
  }
  // The pattern as a picture file of `planes` planes, made the current picture.
  void MakePicture(int planes) {
    Paint(PatternColour);
    WriteFile(kPicture, picture::EncodePcxFromScreen(planes));
    picture::CurrentPicture() = kPicture;
    picture::ColourPicture() = planes == 4 ? 1 : 0;
    gfx::SetVideoMode(0x12);
  }
  // What the picture looks like when shown, before the command changes it.
  std::vector<int> Shown() {
    picture::ShowCurrentPicture();
    return Screen();
  }

  void WriteFile(const std::string& name, const Bytes& bytes) {
    test::WriteBytes(folder_ / name, bytes);
  }
  Bytes ReadFile(const std::string& name) const { return test::ReadBytes(folder_ / name); }

  // Runs the command with the queued input; every event must have been used.
  void Run() {
    picture::ChangeColour();
    EXPECT_FALSE(host_.events_pending()) << "input left over";
  }
  // The texts the command drew, in UTF-8, joined by blanks (the message box breaks lines at
  // blanks, so a wrapped message reads as one text again).
  std::string Drawn() {
    log_->Flush();
    return test::JoinedTexts(log_reader_.Lines(), [](const test::LoggedText&) { return true; });
  }
  // Drawn() from now on shows only what is drawn after this call.
  void MarkLog() {
    log_->Flush();
    log_reader_.Mark();
  }
  // One field: two characters (a blank clears what the field held before), then Enter.
  void Field(std::string_view two) {
    host_.ThenText(two);
    host_.ThenKey('\r');
  }
  static bool Has(const std::string& haystack, const std::string& needle) {
    return haystack.find(needle) != std::string::npos;
  }

  std::filesystem::path root_;
  std::filesystem::path folder_;
  // Each event waits until the program has taken the one before and polled on for a while, so
  // that keys meant for a question are not eaten by the type-ahead discard before it; a command
  // that waits far longer than any dialog needs fails.
  test::TestHost host_{{.event_gap_ms = 60, .wait_for_empty_keyboard = true, .poll_limit = 400000}};
  std::unique_ptr<hw::Pc> pc_;
  std::unique_ptr<hw::MachineScope> scope_;
  std::unique_ptr<hw::TextLog> log_;
  test::LogReader log_reader_;
};

TEST(FieldColour, RoundsHalvesToEvenAndRefusesNonColours) {
  const struct {
    const char* field;
    int colour;
  } cases[] = {
      {"7 ", 7},    {"  ", 0},    {"", 0},    {"AB", 0},   {"15", 15},
      {"16", -1},   {"-1", -1},   {".5", 0},  {"1.5", 2},  {"2.5", 2},
      {"14.5", 14}, {"15.5", -1}, {"-.4", 0}, {"1E1", 10}, {"99999999999999999999", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(picture::FieldColour(c.field), c.colour) << c.field;
}

TEST_F(ColourChange, TurnsEveryPixelOfTheSourceColourIntoTheTargetAndNoOther) {
  MakePicture(4);
  const std::vector<int> before = Shown();
  const Bytes file = ReadFile(kPicture);
  Field("2 ");
  Field("14");
  host_.ThenKey('n');
  Run();
  const std::vector<int> after = Screen();
  int changed = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    ASSERT_EQ(after[i], before[i] == 2 ? 14 : before[i]) << "pixel " << i;
    changed += before[i] == 2;
  }
  EXPECT_EQ(changed, 640 * 480 / 16);
  EXPECT_EQ(ReadFile(kPicture), file);
  const std::string drawn = Drawn();
  EXPECT_TRUE(Has(drawn, "zu ändernde Ausgangsfarbennummer:")) << drawn;
  EXPECT_TRUE(Has(drawn, "gewünschte Zielfarbennummer:")) << drawn;
  EXPECT_TRUE(Has(drawn, "12          13          14          15")) << drawn;
  EXPECT_TRUE(Has(drawn,
                  "Soll die Farbänderung durch Überschreiben der PCX-Ausgangsgrafik "
                  "gesichert werden J/N ?") ||
              Has(drawn,
                  "Soll die Farbänderung durch Überschreiben der PCX-Ausgangsgrafik "
                  "gesichert werden  J/N ?"))
      << drawn;
}

TEST_F(ColourChange, DrawsTheChartSamplesInTheirColours) {
  MakePicture(4);
  host_.Then([this](hw::Pc&) {
    // Sample k: a 6-column field from column 22 + 12 (k MOD 4) on row 7 + 2 (k \ 4).
    for (int k = 0; k < 16; ++k) {
      const int left = (22 + 12 * (k % 4) - 1) * 8;
      const int top = (7 + 2 * (k / 4) - 1) * 16;
      EXPECT_EQ(Colour(left, top), k) << k;
      EXPECT_EQ(Colour(left + 47, top + 15), k) << k;
      EXPECT_EQ(Colour(left - 1, top), 0) << k;
      EXPECT_EQ(Colour(left + 48, top + 15), 0) << k;
    }
    EXPECT_EQ(Colour(125, 75), 9);
    EXPECT_EQ(Colour(124, 74), 15);
    EXPECT_EQ(Colour(527, 321), 0);
  });
  Field("2 ");
  Field("14");
  host_.ThenKey('n');
  Run();
}

// Each first pair is refused without a word; the dialog then takes 3 and 14 (typed over the
// kept field texts), so a pair taken by mistake shows in the recolouring.
TEST_F(ColourChange, InvalidOrEqualNumbersAreAskedAgain) {
  const struct {
    const char* source;
    const char* target;
  } refused[] = {{"1 ", "1 "}, {"16", "2 "}, {"-1", "2 "}, {"2 ", "16"}, {"  ", "  "}};
  MakePicture(4);
  const std::vector<int> before = Shown();
  for (const auto& pair : refused) {
    SCOPED_TRACE(std::string(pair.source) + "/" + pair.target);
    MarkLog();
    Field(pair.source);
    Field(pair.target);
    Field("3 ");
    Field("14");
    host_.ThenKey('n');
    Run();
    const std::vector<int> after = Screen();
    for (size_t i = 0; i < before.size(); ++i) {
      ASSERT_EQ(after[i], before[i] == 3 ? 14 : before[i]) << "pixel " << i;
    }
    EXPECT_FALSE(Has(Drawn(), "Die Änderung"));
  }
}

TEST_F(ColourChange, EmptyFieldsAtTheStartAreEqualAndAskedAgain) {
  MakePicture(4);
  const std::vector<int> before = Shown();
  host_.ThenKey('\r');
  host_.ThenKey('\r');
  Field("5 ");
  Field("1 ");
  host_.ThenKey('n');
  Run();
  const std::vector<int> after = Screen();
  for (size_t i = 0; i < before.size(); ++i) {
    ASSERT_EQ(after[i], before[i] == 5 ? 1 : before[i]) << "pixel " << i;
  }
}

TEST_F(ColourChange, UpInTheTargetFieldGoesBackAndUpInTheSourceFieldGoesOn) {
  MakePicture(4);
  const std::vector<int> before = Shown();
  Field("2 ");
  host_.ThenScan(hw::scan::kUp);  // target field: back to the source field
  host_.ThenText("6 ");
  host_.ThenScan(hw::scan::kUp);  // source field: on to the target field
  Field("9 ");
  host_.ThenKey('n');
  Run();
  const std::vector<int> after = Screen();
  for (size_t i = 0; i < before.size(); ++i) {
    ASSERT_EQ(after[i], before[i] == 6 ? 9 : before[i]) << "pixel " << i;
  }
}

TEST_F(ColourChange, AnswersOtherThanJWriteNothing) {
  const struct {
    const char* what;
    std::function<void(test::TestHost&)> answer;
  } answers[] = {
      {"n", [](test::TestHost& in) { in.ThenKey('n'); }},
      {"Escape", [](test::TestHost& in) { in.ThenKey('\x1b'); }},
      {"Enter", [](test::TestHost& in) { in.ThenKey('\r'); }},
      {"left click", [](test::TestHost& in) { Press(in, 0); }},
      {"right click", [](test::TestHost& in) { Press(in, 1); }},
  };
  MakePicture(4);
  const Bytes file = ReadFile(kPicture);
  for (const auto& a : answers) {
    MarkLog();
    Field("2 ");
    Field("14");
    a.answer(host_);
    Run();
    EXPECT_EQ(ReadFile(kPicture), file) << a.what;
    EXPECT_FALSE(Has(Drawn(), "Die Änderung")) << a.what;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1) << a.what;
  }
}

TEST_F(ColourChange, JWritesTheChangedScreenAndConfirms) {
  for (const char yes : {'j', 'J'}) {
    MarkLog();
    MakePicture(4);
    Shown();
    Field("2 ");
    Field("14");
    host_.ThenKey(yes);
    host_.ThenKey('\r');  // the confirmation
    Run();
    const std::vector<int> screen = Screen();
    EXPECT_EQ(ReadFile(kPicture), picture::EncodePcxFromScreen(4));
    EXPECT_TRUE(Has(Drawn(), "Die Änderung wurde erfolgreich als BILD.PCX gespeichert")) << Drawn();

    // Read back through the header check and the decoder: every pixel as on the screen.
    int16_t valid = 0, width = 0, height = 0;
    int32_t colours = 0;
    picture::CheckPcxHeader(kPicture, valid, width, height, colours);
    EXPECT_EQ(colours, 16);
    EXPECT_TRUE(picture::AcceptPicture(kPicture, valid, width, height, colours).accepted);
    gfx::SetVideoMode(0x12);
    picture::ShowCurrentPicture();
    ASSERT_EQ(Screen(), screen);
  }
}

TEST_F(ColourChange, ATwoColourPictureComesBackAsSixteenColours) {
  MakePicture(1);
  const std::vector<int> before = Shown();
  // Recolour the ink, whichever colour the 2-colour display gives it.
  const auto ink_pixel =
      std::find_if(before.begin(), before.end(), [&](int c) { return c != before[0]; });
  ASSERT_NE(ink_pixel, before.end());
  const int ink = *ink_pixel;
  const int target = ink == 4 ? 5 : 4;
  Field(FieldText(ink));
  Field(FieldText(target));
  host_.ThenKey('j');
  host_.ThenKey('\r');
  Run();
  const std::vector<int> screen = Screen();
  const Bytes file = ReadFile(kPicture);
  ASSERT_GE(file.size(), 128u);
  EXPECT_EQ(file[65], 4);
  int16_t valid = 0, width = 0, height = 0;
  int32_t colours = 0;
  picture::CheckPcxHeader(kPicture, valid, width, height, colours);
  EXPECT_EQ(colours, 16);
  const picture::Acceptance acceptance =
      picture::AcceptPicture(kPicture, valid, width, height, colours);
  EXPECT_TRUE(acceptance.accepted);
  EXPECT_EQ(picture::ColourPicture(), 1);
  gfx::SetVideoMode(0x12);
  std::string header(836, ' ');
  ASSERT_EQ(picture::OpenPcx(kPicture, header), -1);
  picture::DecodePcxPlanar(0);
  ASSERT_EQ(Screen(), screen);
}

TEST_F(ColourChange, AFailedWriteSaysSoAndLeavesTheFileByteForByte) {
  const struct {
    const char* what;
    void (*arrange)(hw::Pc&);
  } failures[] = {
      {"create fails", [](hw::Pc& pc) { test::FaultsOf(pc.drive()).FailCreates(true); }},
      {"disk full at the header", [](hw::Pc& pc) { test::FaultsOf(pc.drive()).LimitWrites(100); }},
      {"disk full half-way", [](hw::Pc& pc) { test::FaultsOf(pc.drive()).LimitWrites(30000); }},
  };
  MakePicture(4);
  const Bytes file = ReadFile(kPicture);
  for (const auto& f : failures) {
    MarkLog();
    f.arrange(*pc_);
    Field("2 ");
    Field("14");
    host_.ThenKey('j');
    host_.ThenKey('\r');
    Run();
    test::FaultsOf(pc_->drive()).FailCreates(false);
    test::FaultsOf(pc_->drive()).LimitWrites(std::nullopt);
    EXPECT_TRUE(Has(Drawn(), "Die Änderung konnte nicht in BILD.PCX gespeichert werden")) << f.what;
    EXPECT_EQ(ReadFile(kPicture), file) << f.what;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1) << f.what;
  }
}

// A picture of 350 lines is shown on the 350-line screen; writing that back would give a file
// the header check refuses, so the picture is kept as it is and the failure is reported.
TEST_F(ColourChange, AThreeHundredFiftyLineScreenIsNotWrittenBack) {
  gfx::SetVideoMode(0x10);
  Paint(PatternColour);
  WriteFile(kPicture, picture::EncodePcxFromScreen(4));
  const Bytes file = ReadFile(kPicture);
  ASSERT_EQ(file[10] | file[11] << 8, 349);
  picture::CurrentPicture() = kPicture;
  picture::ColourPicture() = 1;
  gfx::SetVideoMode(0x12);
  Field("2 ");
  Field("14");
  host_.ThenKey('j');
  host_.ThenKey('\r');
  Run();
  EXPECT_EQ(gfx::VideoMode(), 0x10);
  EXPECT_TRUE(Has(Drawn(), "Die Änderung konnte nicht in BILD.PCX gespeichert werden")) << Drawn();
  EXPECT_EQ(ReadFile(kPicture), file);
}

// Two pictures of long host names, the first accepted as the program accepts a chosen one.
class WriteBackTarget : public ColourChange {
 protected:
  void OpenFirstOfTwo() {
    Paint(PatternColour);
    picture_ = picture::EncodePcxFromScreen(4);
    WriteFile("messung 1.pcx", picture_);
    WriteFile("messung 2.pcx", picture_);
    int16_t valid = 0, width = 0, height = 0;
    int32_t colours = 0;
    picture::CheckPcxHeader("MESSUN~1.PCX", valid, width, height, colours);
    ASSERT_TRUE(picture::AcceptPicture("MESSUN~1.PCX", valid, width, height, colours).accepted);
    gfx::SetVideoMode(0x12);
  }
  // Recolours (2 to 14 unless told) and answers j, with `between` done to the folder while the
  // question waits.
  void ChangeAndAnswerJ(const std::function<void()>& between, std::string_view from = "2 ",
                        std::string_view to = "14") {
    MarkLog();
    Field(from);
    Field(to);
    host_.Then([between](hw::Pc&) { between(); });
    host_.ThenKey('j');
    host_.ThenKey('\r');
    Run();
  }
  bool Succeeded() { return Has(Drawn(), "erfolgreich als MESSUN~1.PCX gespeichert"); }
  bool Failed() {
    return Has(Drawn(), "Die Änderung konnte nicht in MESSUN~1.PCX gespeichert werden");
  }
  Bytes picture_;
};

TEST_F(WriteBackTarget, AnotherPictureCopiedInLeavesTheOpenedOneTheTarget) {
  OpenFirstOfTwo();
  ChangeAndAnswerJ([this] { WriteFile("messung 0.pcx", picture_); });
  EXPECT_TRUE(Succeeded()) << Drawn();
  EXPECT_EQ(ReadFile("messung 0.pcx"), picture_);
  EXPECT_EQ(ReadFile("messung 2.pcx"), picture_);
  EXPECT_NE(ReadFile("messung 1.pcx"), picture_);
}

TEST_F(WriteBackTarget, TheWrittenFileIsThePicturesFileForTheNextChange) {
  OpenFirstOfTwo();
  ChangeAndAnswerJ([] {});
  EXPECT_TRUE(Succeeded()) << Drawn();
  const Bytes first = ReadFile("messung 1.pcx");
  ChangeAndAnswerJ([] {}, "14", "3 ");
  EXPECT_TRUE(Succeeded()) << Drawn();
  EXPECT_NE(ReadFile("messung 1.pcx"), first);
  EXPECT_EQ(ReadFile("messung 2.pcx"), picture_);
}

TEST_F(WriteBackTarget, AFileThatTookThePicturesPlaceIsNotWritten) {
  const Bytes other(700, 0x55);
  const struct {
    const char* what;
    std::function<void()> change;
    bool stays;  // whether "messung 1.pcx" is there afterwards
  } cases[] = {
      {"replaced",
       [&] {
         WriteFile("other", other);
         std::filesystem::rename(folder_ / "other", folder_ / "messung 1.pcx");
       },
       true},
      {"removed", [&] { std::filesystem::remove(folder_ / "messung 1.pcx"); }, false},
  };
  for (const auto& c : cases) {
    OpenFirstOfTwo();
    ChangeAndAnswerJ(c.change);
    EXPECT_TRUE(Failed()) << c.what << ": " << Drawn();
    EXPECT_EQ(std::filesystem::exists(folder_ / "messung 1.pcx"), c.stays) << c.what;
    if (c.stays) {
      EXPECT_EQ(ReadFile("messung 1.pcx"), other) << c.what;
    }
    EXPECT_EQ(ReadFile("messung 2.pcx"), picture_) << c.what;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), c.stays ? 2 : 1)
        << c.what;
  }
}

TEST_F(WriteBackTarget, AFolderSwappedForALinkDoesNotLeadTheWriteElsewhere) {
  OpenFirstOfTwo();
  const std::filesystem::path moved = root_ / "moved", elsewhere = root_ / "elsewhere";
  ChangeAndAnswerJ([&] {
    std::filesystem::rename(folder_, moved);
    std::filesystem::create_directory(elsewhere);
    std::filesystem::create_symlink(elsewhere, folder_);
  });
  EXPECT_TRUE(Succeeded()) << Drawn();
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
  EXPECT_NE(test::ReadBytes(moved / "messung 1.pcx"), picture_);
  EXPECT_EQ(test::ReadBytes(moved / "messung 2.pcx"), picture_);
}

TEST_F(WriteBackTarget, ThePicturesPermissionsStay) {
  OpenFirstOfTwo();
  std::filesystem::permissions(folder_ / "messung 1.pcx", std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::owner_write);
  ChangeAndAnswerJ([] {});
  EXPECT_TRUE(Succeeded()) << Drawn();
  EXPECT_EQ(std::filesystem::status(folder_ / "messung 1.pcx").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace
