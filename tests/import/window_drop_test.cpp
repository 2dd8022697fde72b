// A file dropped on the window (SDL's dummy video driver) opens the corner view, and Enter there
// imports it into the program's folder, listed as the chooser lists pictures; one that cannot
// be opened changes nothing. An image given to --open comes in as a drop does.
#ifdef GRAFMESS_WINDOW
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <memory>
#include <optional>

#include "front/import_command.h"
#include "front/sdl/sdl_display.h"
#include "front/window_host.h"
#include "hw/dos_commands.h"
#include "hw/dos_drive.h"
#include "image_files.h"
#include "support/temp_folder.h"

namespace import_test {
namespace {

class WindowDrop : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    folder_ = test::MakeTempFolder("grafmess-drop-");
    photos_ = test::MakeTempFolder("grafmess-drop-photos-");
    // What --open names is there before the window opens.
    if (!open_.empty()) WritePngFile(photos_ / open_, TestPicture(400, 300));
    std::string error;
    if (auto display = front::OpenSdlDisplay(error)) {
      front::WindowSettings settings{1, false, "", 0, false, ""};
      if (!open_.empty()) settings.open = photos_ / open_;
      host_ = front::WindowHost::Open(std::move(display), settings, error);
    }
    if (!host_) GTEST_SKIP() << "SDL's dummy video driver cannot open a window here: " << error;
    hw::PcConfig config;
    config.folder = folder_;
    pc_ = std::make_unique<hw::Pc>(config, host_.get());
    scope_.emplace(*pc_);
  }
  void TearDown() override {
    scope_.reset();
    pc_.reset();
    host_.reset();
    std::filesystem::remove_all(folder_);
    std::filesystem::remove_all(photos_);
  }

  void Drop(const std::filesystem::path& file) {
    SDL_Event event{};
    event.type = SDL_DROPFILE;
    event.drop.file = SDL_strdup(file.c_str());
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    for (int i = 0; i < 2000 && SDL_HasEvent(SDL_DROPFILE) == SDL_TRUE; ++i) host_->Poll(*pc_);
    ASSERT_EQ(SDL_HasEvent(SDL_DROPFILE), SDL_FALSE) << "the window never took the drop";
  }
  // Polls until the corner view has opened, or ended (the image could not be opened).
  void PollWhileOpening() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (host_->corner() && host_->corner()->stage() == front::WindowCorner::Stage::kOpening &&
           std::chrono::steady_clock::now() < until) {
      host_->Poll(*pc_);
    }
  }
  // Enter in the view, and polls until the view has gone.
  void Accept() {
    PollWhileOpening();
    ASSERT_TRUE(host_->corner()) << "no corner view";
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_RETURN;
    event.key.keysym.scancode = SDL_SCANCODE_RETURN;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (host_->corner() && std::chrono::steady_clock::now() < until) host_->Poll(*pc_);
    ASSERT_FALSE(host_->corner()) << "the view stayed";
  }
  static std::string Title() {
    // The dummy driver's only window is the host's.
    for (Uint32 id = 1; id < 1000; ++id) {
      if (SDL_Window* window = SDL_GetWindowFromID(id)) return SDL_GetWindowTitle(window);
    }
    return {};
  }

  std::string open_;  // the image given to --open, made in the photos' folder
  std::unique_ptr<front::WindowHost> host_;
  std::filesystem::path folder_, photos_;
  std::unique_ptr<hw::Pc> pc_;
  std::optional<hw::MachineScope> scope_;
};

TEST_F(WindowDrop, ADroppedPngIsListedUnderItsDosName) {
  WritePngFile(photos_ / "Messung vom Mai.png", TestPicture(400, 300));
  Drop(photos_ / "Messung vom Mai.png");
  EXPECT_TRUE(std::filesystem::is_empty(folder_)) << "written before Enter";
  Accept();
  EXPECT_NE(Title().find("imported as MESSUNGV.PCX"), std::string::npos) << Title();
  const std::string listing = pc_->commands().DirListing("*.PCX");
  EXPECT_NE(listing.find("MESSUNGV PCX"), std::string::npos) << listing;
}

// The drop goes into the folder the running program holds, even once that folder has been moved
// away and a link to another put in its place.
TEST_F(WindowDrop, ADropAfterTheFolderWasSwappedForALinkGoesIntoTheHeldFolder) {
  WritePngFile(photos_ / "small.png", TestPicture(400, 300));
  const std::filesystem::path held = folder_.string() + ".held";
  const std::filesystem::path elsewhere = test::MakeTempFolder("grafmess-drop-elsewhere-");
  std::filesystem::rename(folder_, held);
  std::filesystem::create_symlink(elsewhere, folder_);
  Drop(photos_ / "small.png");
  Accept();
  EXPECT_NE(Title().find("imported as SMALL.PCX"), std::string::npos) << Title();
  const bool in_held = std::filesystem::is_regular_file(held / "SMALL.PCX");
  const bool elsewhere_empty = std::filesystem::is_empty(elsewhere);
  std::filesystem::remove(folder_);
  std::filesystem::rename(held, folder_);
  std::filesystem::remove_all(elsewhere);
  EXPECT_TRUE(in_held);
  EXPECT_TRUE(elsewhere_empty);
}

TEST_F(WindowDrop, AFileThatCannotBeImportedSaysSoAndChangesNothing) {
  test::WriteBytes(photos_ / "notes.txt", {'n', 'o'});
  Drop(photos_ / "notes.txt");
  PollWhileOpening();
  EXPECT_FALSE(host_->corner()) << "a view of what cannot be opened";
  EXPECT_NE(Title().find("notes.txt not imported: not an image"), std::string::npos) << Title();
  EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

class WindowOpen : public WindowDrop {
 protected:
  WindowOpen() { open_ = "Messung vom Mai.png"; }
};

TEST_F(WindowOpen, TheImageComesInAtTheFirstPollAsADroppedOneDoes) {
  EXPECT_FALSE(host_->corner()) << "taken before the program ran";
  host_->Poll(*pc_);
  EXPECT_TRUE(host_->corner()) << "not taken at the first poll";
  Accept();
  EXPECT_NE(Title().find("imported as MESSUNGV.PCX"), std::string::npos) << Title();
  const std::string listing = pc_->commands().DirListing("*.PCX");
  EXPECT_NE(listing.find("MESSUNGV PCX"), std::string::npos) << listing;
  // The same picture a drop makes of it; later polls take it no second time.
  const std::filesystem::path dropped = test::MakeTempFolder("grafmess-drop-dropped-");
  hw::DosDrive drive(dropped);
  front::ImportIntoFolder(photos_ / open_, drive, {});
  const auto opened_bytes = test::ReadBytes(folder_ / "MESSUNGV.PCX");
  const auto dropped_bytes = test::ReadBytes(dropped / "MESSUNGV.PCX");
  std::filesystem::remove_all(dropped);
  EXPECT_FALSE(opened_bytes.empty());
  EXPECT_EQ(opened_bytes, dropped_bytes);
  for (int i = 0; i < 20; ++i) host_->Poll(*pc_);
  const auto names = std::distance(std::filesystem::directory_iterator(folder_),
                                   std::filesystem::directory_iterator());
  EXPECT_EQ(names, 1) << "taken twice";
}

}  // namespace
}  // namespace import_test
#endif
