/*
 * Opens one file on a freshly started machine and checks what became of the current picture and
 * its colour mark. Open plants known values first and returns the log of what was drawn, so a test
 * can tell an accepted file, a refused one and no choice at all apart.
 */
#include "shell/open_picture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "gfx/screen.h"
#include "hw/pc.h"
#include "hw/text_log.h"
#include "picture/grafmess.h"
#include "shell/startup.h"
#include "shell_host.h"

namespace {

class OpenPicture : public testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        shell_test::FreshFolder(testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  // Opens `name` on a started machine; returns the text log of what was drawn meanwhile.
  std::string Open(const std::string& name) {
    hw::PcConfig config;
    config.folder = folder_;
    hw::Pc pc(config, &host_);
    hw::MachineScope scope(pc);
    shell::StartUp();
    // Planted after StartUp, which sets both values itself and would overwrite them.
    picture::CurrentPicture() = "BEFORE.PCX";
    picture::ColourPicture() = 0;
    {
      // The inner scope closes the log file before it is read back; the machine lets go of it
      // first.
      hw::TextLog log(folder_ / "text.log");
      pc.SetTextLog(&log);
      shell::OpenPicture(name);
      pc.SetTextLog(nullptr);
    }
    return test::ReadText(folder_ / "text.log");
  }

  test::TestHost host_{shell_test::kScriptKeys};
  std::filesystem::path folder_;
};

TEST_F(OpenPicture, NothingToChooseChangesNothing) {
  EXPECT_EQ(Open("NO"), "");
  EXPECT_EQ(picture::CurrentPicture(), "BEFORE.PCX");
}

TEST_F(OpenPicture, AnAcceptedPictureBecomesCurrent) {
  shell_test::WriteBlankPcx(folder_ / "BILD1.PCX");
  EXPECT_EQ(Open("BILD1.PCX"), "");
  EXPECT_EQ(picture::CurrentPicture(), "BILD1.PCX");
  EXPECT_EQ(picture::ColourPicture(), 1);
}

TEST_F(OpenPicture, ARefusedFileIsExplainedUntilEnter) {
  std::ofstream(folder_ / "TEXT.PCX") << "not a picture, but long enough for a header";
  host_.ThenKeyCode(27, hw::scan::kEscape);  // ignored by the wait
  host_.ThenKey('\r');
  const std::string log = Open("TEXT.PCX");
  EXPECT_NE(log.find("Laut File-Identifizierungsnummer"), std::string::npos) << log;
  // Had Escape closed the box, the Enter queued after it would still be pending.
  EXPECT_FALSE(host_.events_pending()) << "the box went before Enter";
  EXPECT_EQ(picture::CurrentPicture(), "BEFORE.PCX");
  EXPECT_EQ(picture::ColourPicture(), 0);
}

}  // namespace
