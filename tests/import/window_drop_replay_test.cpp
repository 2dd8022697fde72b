// A photo dropped on the window while the program waits in its main menu, or given to --open,
// and accepted in the corner view (its corners moved or not): the window chooses the new picture,
// a recording holds the import as one line, and a headless replay of that recording leaves the
// same picture in its folder and the same screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "front/fake_display.h"
#include "front/headless_host.h"
#include "front/import_command.h"
#include "front/script.h"
#include "front/window_events.h"
#include "front/window_host.h"
#include "hw/dos_drive.h"
#include "hw/pc.h"
#include "shell/grafmess.h"
#include "shell/program_state.h"
#include "status/status.h"
#include "support/temp_folder.h"

namespace import_test {
namespace {

constexpr const char* kPhoto = "LINEAR-photo.jpg";
constexpr const char* kPicture = "LINEAR-P.PCX";
constexpr double kStartSeconds = 3600;

// How the photo comes in: dropped once the menu waits, or given to --open; and the keys given in
// the corner view before its Enter.
struct Session {
  bool dropped = true;
  std::vector<front::WindowKey> keys;
};

// Drops the photo once the menu waits (or has it opened), gives the corner view its keys and
// Enter once the view is shown and the menu waits, and closes the window once the new picture
// is shown.
class SessionDisplay : public front::FakeDisplay {
 public:
  SessionDisplay(std::filesystem::path photo, Session session)
      : photo_(std::move(photo)), session_(std::move(session)) {}
  std::optional<front::WindowEvent> NextEvent(int timeout_ms) override {
    const status::ProgramStatus& now = status::Current();
    front::WindowEvent event;
    if (session_.dropped && !dropped_ && now.main_menu) {
      dropped_ = true;
      event.type = front::WindowEvent::Type::kDrop;
      event.text = photo_.string();
      return event;
    }
    const bool viewing = !titles.empty() && titles.back().ends_with("Enter imports, Esc leaves");
    if (viewing && now.main_menu && !accepted_) {
      if (next_key_ < session_.keys.size()) return front::KeyDown(session_.keys[next_key_++]);
      accepted_ = true;
      return front::KeyDown(front::WindowKey::kEnter);
    }
    // The menu is given a while to draw itself around the new picture.
    if (accepted_ && now.main_menu && now.picture == kPicture && ++shown_waits_ > kShownWaits) {
      event.type = front::WindowEvent::Type::kClose;
      return event;
    }
    return FakeDisplay::NextEvent(timeout_ms);
  }

 private:
  std::filesystem::path photo_;
  Session session_;
  bool dropped_ = false;
  size_t next_key_ = 0;
  bool accepted_ = false;
  int shown_waits_ = 0;
  static constexpr int kShownWaits = 200;
};

// Runs the program on `host` in `folder` until it ends; the screen it ended with.
hw::Frame RunProgram(hw::Host& host, const std::filesystem::path& folder, double start_seconds) {
  hw::PcConfig config;
  config.folder = folder;
  config.start_seconds = start_seconds;
  hw::Pc pc(config, &host);
  hw::MachineScope scope(pc);
  shell::ResetProgramState();
  try {
    shell::RunGrafmess();
  } catch (const hw::ProgramExit&) {
  }
  hw::Frame frame;
  pc.Render(frame);
  return frame;
}

class WindowDropReplay : public testing::TestWithParam<Session> {
 protected:
  void SetUp() override {
    samples_ = GRAFMESS_SAMPLES;
    if (!std::filesystem::exists(samples_ / kPhoto)) GTEST_SKIP() << "no sample photo";
    root_ = test::MakeTempFolder("grafmess-drop-replay-");
    for (const char* folder : {"window", "replay"}) {
      std::filesystem::create_directory(root_ / folder);
      for (const char* name : {"grafmess.pic", "LINE2.PCX", "SLANTED.PCX"})
        std::filesystem::copy_file(samples_ / name, root_ / folder / name);
    }
    std::filesystem::copy_file(samples_ / kPhoto, root_ / kPhoto);
  }
  void TearDown() override {
    if (!root_.empty()) std::filesystem::remove_all(root_);
  }

  std::filesystem::path samples_, root_;
};

TEST_P(WindowDropReplay, TheRecordedImportLineReplaysToTheSameFolderAndScreen) {
  const Session& session = GetParam();
  const std::filesystem::path record = root_ / "session.txt";
  const std::filesystem::path photo = root_ / kPhoto;
  std::string error;
  auto host =
      front::WindowHost::Open(std::make_unique<SessionDisplay>(photo, session),
                              front::WindowSettings{1, false, record.string(), kStartSeconds, false,
                                                    session.dropped ? "" : photo.string()},
                              error);
  ASSERT_TRUE(host) << error;
  const hw::Frame window_screen = RunProgram(*host, root_ / "window", kStartSeconds);
  ASSERT_TRUE(host->FinishRecording());
  host.reset();
  ASSERT_TRUE(std::filesystem::exists(root_ / "window" / kPicture));

  const std::string text = test::ReadText(record);
  std::vector<std::string> events;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("wait ") && !line.starts_with("clock ") && line != "pace 0")
      events.push_back(line);
  }
  // One line for the import, with the corners used; none for the view's keys or for the keys
  // that chose the picture.
  ASSERT_EQ(events.size(), 1u) << text;
  const std::string expected_start = "import " + photo.string() + " ";
  ASSERT_TRUE(events[0].starts_with(expected_start)) << text;
  const std::string corners = events[0].substr(expected_start.size());
  const auto numbers = front::ParseCorners(corners);
  EXPECT_TRUE(corners == "whole" || numbers) << corners;
  // Those corners given to the import give the picture the window wrote.
  if (numbers) {
    std::filesystem::create_directory(root_ / "given");
    hw::DosDrive drive(root_ / "given");
    const front::FolderImport given = front::ImportIntoFolder(photo, drive, {numbers, {}});
    ASSERT_TRUE(given.put) << given.text;
    EXPECT_EQ(test::ReadText(root_ / "given" / kPicture),
              test::ReadText(root_ / "window" / kPicture));
  }

  const auto script = front::ParseScript(text, "session.txt", error);
  ASSERT_TRUE(script) << error;
  front::HeadlessHost replay(*script);
  const hw::Frame replay_screen =
      RunProgram(replay, root_ / "replay", script->clock_seconds.value_or(0));
  EXPECT_EQ(test::ReadText(root_ / "replay" / kPicture),
            test::ReadText(root_ / "window" / kPicture));
  EXPECT_EQ(replay_screen.rgb, window_screen.rgb);
}

using front::WindowKey;
INSTANTIATE_TEST_SUITE_P(DropAndOpen, WindowDropReplay,
                         testing::Values(Session{true, {}},
                                         Session{
                                             false,
                                             {WindowKey::kRight, WindowKey::kRight, WindowKey::kTab,
                                              WindowKey::kDown, WindowKey::kDown}}));

}  // namespace
}  // namespace import_test
