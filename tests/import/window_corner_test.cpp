// The corner view in the window, on a fake window system: an image given to --open or dropped
// shows the view in place of the program's screen, its keys and drags place the handles and never
// reach the program, Enter writes the picture the import gives for those corners, Esc nothing;
// and a page that renders for hours never holds up the window's close.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "front/corner_view.h"
#include "front/fake_display.h"
#include "front/import_command.h"
#include "front/window_host.h"
#include "hw/dos_drive.h"
#include "hw/keyboard.h"
#include "hw/mouse_driver.h"
#include "hw/pc.h"
#include "image_files.h"
#include "support/temp_folder.h"

namespace import_test {
namespace {

using front::WindowEvent;
using front::WindowKey;
using Clock = std::chrono::steady_clock;
using Stage = front::WindowCorner::Stage;

constexpr const char* kPhoto = "LINEAR-photo.jpg";
constexpr const char* kPicture = "LINEAR-P.PCX";

WindowEvent Key(WindowKey key, bool shift = false) {
  WindowEvent event;
  event.type = WindowEvent::Type::kKeyDown;
  event.key = key;
  event.shift = shift;
  return event;
}

WindowEvent Pointer(WindowEvent::Type type, int x, int y, bool down = false) {
  WindowEvent event;
  event.type = type;
  event.x = x;
  event.y = y;
  event.down = down;
  return event;
}

// This process's children, as the kernel lists them for each of its threads.
std::vector<pid_t> Children() {
  std::vector<pid_t> children;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream list(task.path() / "children");
    for (pid_t pid = 0; list >> pid;) children.push_back(pid);
  }
  return children;
}

// Whether `pid` has ended (gone, or a zombie nobody reaped yet).
bool Ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const size_t close = line.rfind(')');
  return close == std::string::npos || line.substr(close + 2, 1) == "Z";
}

class WindowCornerTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path samples = GRAFMESS_SAMPLES;
    if (!std::filesystem::exists(samples / kPhoto)) GTEST_SKIP() << "no sample photo";
    folder_ = test::MakeTempFolder("grafmess-corner-");
    photos_ = test::MakeTempFolder("grafmess-corner-photos-");
    photo_ = photos_ / kPhoto;
    std::filesystem::copy_file(samples / kPhoto, photo_);
  }
  void TearDown() override {
    // The window first, as a run ends it before the machine whose drive its work writes into.
    host_.reset();
    scope_.reset();
    pc_.reset();
    for (const auto& folder : {folder_, photos_}) {
      if (!folder.empty()) std::filesystem::remove_all(folder);
    }
  }

  // The window, with `open` given to --open ("" for none).
  void Start(const std::string& open, const std::string& record = "", bool panel = false) {
    auto owned = std::make_unique<front::FakeDisplay>();
    display_ = owned.get();
    std::string error;
    host_ = front::WindowHost::Open(std::move(owned),
                                    front::WindowSettings{1, false, record, 0, panel, open}, error);
    ASSERT_TRUE(host_) << error;
    hw::PcConfig config;
    config.folder = folder_;
    pc_ = std::make_unique<hw::Pc>(config, host_.get());
    scope_.emplace(*pc_);
  }
  // Polls until `done`, 30 s at most; whether it came.
  bool PollUntil(const std::function<bool()>& done) {
    const auto until = Clock::now() + std::chrono::seconds(30);
    while (!done() && Clock::now() < until) host_->Poll(*pc_);
    return done();
  }
  // Opens a PDF page that renders for hours, and polls until its renderers are under way.
  void OpenAPageThatRendersForHours(std::vector<pid_t>& rendering) {
    const std::filesystem::path forms = photos_ / "forms.pdf";
    WriteNestedFormsPdf(forms);
    const std::vector<pid_t> before = Children();
    Start(forms.string());
    ASSERT_TRUE(PollUntil([&] {
      rendering.clear();
      for (const pid_t child : Children()) {
        if (std::find(before.begin(), before.end(), child) == before.end())
          rendering.push_back(child);
      }
      return !rendering.empty();
    })) << "no page is rendering";
    for (int i = 0; i < 20; ++i) host_->Poll(*pc_);
    ASSERT_TRUE(host_->corner());
    EXPECT_EQ(host_->corner()->stage(), Stage::kOpening);
    EXPECT_NE(display_->titles.back().find("opening"), std::string::npos)
        << display_->titles.back();
  }
  // Whether all of `children` end within a second.
  static bool AllEnd(const std::vector<pid_t>& children) {
    const auto until = Clock::now() + std::chrono::seconds(1);
    const auto all_ended = [&] { return std::all_of(children.begin(), children.end(), Ended); };
    while (!all_ended() && Clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return all_ended();
  }
  bool Viewing() const { return host_->corner() && host_->corner()->stage() == Stage::kView; }
  // The events given, each taken by a poll.
  void Give(const std::vector<WindowEvent>& events) {
    for (const WindowEvent& event : events) display_->events.push_back(event);
    ASSERT_TRUE(PollUntil([&] { return display_->events.empty(); }));
  }
  void Give(WindowKey key, int times, bool shift = false) {
    Give(std::vector<WindowEvent>(static_cast<size_t>(times), Key(key, shift)));
  }
  const front::CornerHandles& Handles() const { return host_->corner()->view()->handles(); }
  // Enter, and polls until the view has gone.
  void Accept() {
    Give({Key(WindowKey::kEnter)});
    ASSERT_TRUE(PollUntil([&] { return host_->corner() == nullptr; })) << "the view stayed";
  }
  // The picture the import writes of the photo with `choice`.
  std::string Imported(const front::CornerChoice& choice) {
    const std::filesystem::path elsewhere = test::MakeTempFolder("grafmess-corner-given-");
    std::string bytes;
    {
      hw::DosDrive drive(elsewhere);
      const front::FolderImport given = front::ImportIntoFolder(photo_, drive, choice);
      EXPECT_TRUE(given.put) << given.text;
      bytes = test::ReadText(elsewhere / kPicture);
    }
    std::filesystem::remove_all(elsewhere);
    return bytes;
  }

  std::filesystem::path folder_, photos_, photo_;
  front::FakeDisplay* display_ = nullptr;
  std::unique_ptr<front::WindowHost> host_;
  std::unique_ptr<hw::Pc> pc_;
  std::optional<hw::MachineScope> scope_;
};

TEST_F(WindowCornerTest, OpenShowsTheViewAndItsKeysNeverReachTheProgram) {
  Start(photo_.string());
  ASSERT_TRUE(PollUntil([&] { return Viewing(); }));
  hw::Frame screen;
  pc_->Render(screen);
  const hw::Frame& shown = host_->presented();
  EXPECT_EQ(shown.width, 640);
  EXPECT_EQ(shown.height, 480);
  EXPECT_NE(shown.rgb, screen.rgb) << "the program's screen is shown, not the view";
  EXPECT_TRUE(display_->titles.back().ends_with("Enter imports, Esc leaves"))
      << display_->titles.back();
  WindowEvent text;
  text.type = WindowEvent::Type::kText;
  text.text = "a";
  const int mouse_x = pc_->mouse().x(), mouse_y = pc_->mouse().y();
  Give({Key(WindowKey::kRight), Key(WindowKey::kF1), Key(WindowKey::kLetterOrDigit), text,
        Pointer(WindowEvent::Type::kMotion, 301, 203),
        Pointer(WindowEvent::Type::kButton, 301, 203, true)});
  for (int i = 0; i < 50; ++i) host_->Poll(*pc_);
  EXPECT_TRUE(pc_->keyboard().empty()) << "a key reached the program";
  EXPECT_EQ(pc_->mouse().buttons(), 0) << "a press reached the program";
  EXPECT_EQ(pc_->mouse().x(), mouse_x) << "a move reached the program";
  EXPECT_EQ(pc_->mouse().y(), mouse_y);
  EXPECT_TRUE(std::filesystem::is_empty(folder_)) << "written before Enter";
}

// Enter or Esc held down after the view has gone: its repeats were the view's, not the
// program's, until the key is let go.
TEST_F(WindowCornerTest, AKeyHeldAsTheViewEndsRepeatsNothingIntoTheProgram) {
  for (const WindowKey key : {WindowKey::kEsc, WindowKey::kEnter}) {
    SCOPED_TRACE(key == WindowKey::kEsc ? "Esc" : "Enter");
    Start(photo_.string());
    ASSERT_TRUE(PollUntil([&] { return Viewing(); }));
    Give({Key(key)});
    ASSERT_TRUE(PollUntil([&] { return host_->corner() == nullptr; }));
    WindowEvent repeat = Key(key);
    repeat.repeat = true;
    Give({repeat, repeat, repeat});
    for (int i = 0; i < 20; ++i) host_->Poll(*pc_);
    EXPECT_TRUE(pc_->keyboard().empty()) << "a repeat reached the program";
    // Let go, the key is the program's again.
    WindowEvent up = Key(key);
    up.type = WindowEvent::Type::kKeyUp;
    Give({up, Key(key)});
    for (int i = 0; i < 20; ++i) host_->Poll(*pc_);
    EXPECT_FALSE(pc_->keyboard().empty()) << "a press after the key was let go was lost";
    host_.reset();
    scope_.reset();
    pc_.reset();
  }
}

TEST_F(WindowCornerTest, KeysMoveTheHandlesAndEnterWritesThePictureOfThoseCorners) {
  Start(photo_.string());
  ASSERT_TRUE(PollUntil([&] { return Viewing(); }));
  const front::CornerHandles start = Handles();
  Give(WindowKey::kRight, 10);
  Give(WindowKey::kTab, 1);
  Give(WindowKey::kDown, 10);
  EXPECT_DOUBLE_EQ(Handles()[0].x, start[0].x + 10);
  EXPECT_DOUBLE_EQ(Handles()[0].y, start[0].y);
  EXPECT_DOUBLE_EQ(Handles()[1].x, start[1].x);
  EXPECT_DOUBLE_EQ(Handles()[1].y, start[1].y + 10);
  // Shift moves by ten; Shift+Tab goes back to the corner before.
  Give(WindowKey::kLeft, 1, true);
  Give(WindowKey::kTab, 1, true);
  Give(WindowKey::kRight, 1, true);
  EXPECT_DOUBLE_EQ(Handles()[1].x, start[1].x - 10);
  EXPECT_DOUBLE_EQ(Handles()[0].x, start[0].x + 20);
  const auto corners = host_->corner()->view()->ChosenCorners();
  ASSERT_TRUE(corners);
  Accept();
  EXPECT_NE(display_->titles.back().find("imported as " + std::string(kPicture)), std::string::npos)
      << display_->titles.back();
  EXPECT_EQ(test::ReadText(folder_ / kPicture), Imported({corners, {}}));
}

TEST_F(WindowCornerTest, AnUntouchedViewImportsAsWithoutCornersAndADropOpensItToo) {
  Start("");
  WindowEvent drop;
  drop.type = WindowEvent::Type::kDrop;
  drop.text = photo_.string();
  Give({drop});
  ASSERT_TRUE(PollUntil([&] { return Viewing(); }));
  Accept();
  EXPECT_EQ(test::ReadText(folder_ / kPicture), Imported({}));
}

// Files dropped together (or while a view is open) open one after another, each in a view of
// its own: none is passed over.
TEST_F(WindowCornerTest, FilesDroppedTogetherOpenInTurn) {
  const std::filesystem::path second = photos_ / "second.jpg";
  std::filesystem::copy_file(photo_, second);
  Start("");
  std::vector<WindowEvent> drops(2);
  for (size_t i = 0; i < drops.size(); ++i) {
    drops[i].type = WindowEvent::Type::kDrop;
    drops[i].text = (i == 0 ? photo_ : second).string();
  }
  Give(drops);
  ASSERT_TRUE(PollUntil([&] { return Viewing(); }));
  EXPECT_EQ(host_->corner()->file(), photo_);
  Give({Key(WindowKey::kEnter)});
  ASSERT_TRUE(PollUntil([&] { return Viewing() && host_->corner()->file() == second; }));
  Accept();
  EXPECT_EQ(test::ReadText(folder_ / kPicture), Imported({}));
  EXPECT_EQ(test::ReadText(folder_ / "SECOND.PCX"), Imported({}));
}

TEST_F(WindowCornerTest, EscWritesNothingAndRecordsNothing) {
  const std::filesystem::path record = photos_ / "session.txt";
  Start(photo_.string(), record.string());
  ASSERT_TRUE(PollUntil([&] { return Viewing(); }));
  Give(WindowKey::kRight, 3);
  Give({Key(WindowKey::kEsc)});
  ASSERT_TRUE(PollUntil([&] { return host_->corner() == nullptr; }));
  for (int i = 0; i < 50; ++i) host_->Poll(*pc_);
  EXPECT_TRUE(std::filesystem::is_empty(folder_));
  EXPECT_TRUE(pc_->keyboard().empty());
  ASSERT_TRUE(host_->FinishRecording());
  std::istringstream lines(test::ReadText(record));
  for (std::string line; std::getline(lines, line);) {
    EXPECT_TRUE(line.starts_with("wait ") || line.starts_with("clock ") || line == "pace 0")
        << line;
  }
}

TEST_F(WindowCornerTest, ADragMovesTheHandleItTakes) {
  Start(photo_.string());
  ASSERT_TRUE(PollUntil([&] { return Viewing(); }));
  // At scale 1 without the panel the view fills the window from its top left.
  const front::CornerView& view = *host_->corner()->view();
  const auto fit = front::ViewFit::Into(view.width(), view.height(), 0, 0, 640, 480);
  const front::CornerHandles start = Handles();
  const int x = static_cast<int>(fit.ViewX(start[2].x)),
            y = static_cast<int>(fit.ViewY(start[2].y));
  Give({Pointer(WindowEvent::Type::kButton, x, y, true),
        Pointer(WindowEvent::Type::kMotion, x - 20, y - 10),
        Pointer(WindowEvent::Type::kButton, x - 20, y - 10, false),
        Pointer(WindowEvent::Type::kMotion, x - 40, y - 40)});
  EXPECT_EQ(view.active(), 2);
  EXPECT_NEAR(Handles()[2].x, start[2].x - 20 / fit.scale, 0.01);
  EXPECT_NEAR(Handles()[2].y, start[2].y - 10 / fit.scale, 0.01);
  EXPECT_EQ(Handles()[0], start[0]);
}

TEST_F(WindowCornerTest, AFileThatCannotBeOpenedSaysWhyAndWritesNothing) {
  test::WriteBytes(photos_ / "notes.txt", {'n', 'o'});
  Start((photos_ / "notes.txt").string());
  host_->Poll(*pc_);
  ASSERT_TRUE(PollUntil([&] { return host_->corner() == nullptr; }));
  EXPECT_NE(display_->titles.back().find("notes.txt not imported: not an image"), std::string::npos)
      << display_->titles.back();
  EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

TEST_F(WindowCornerTest, CornersTheImportRefusesKeepTheViewOpenAndSayWhy) {
  Start(photo_.string());
  ASSERT_TRUE(PollUntil([&] { return Viewing(); }));
  // The top-left corner pushed right past the top-right one: no convex quadrilateral.
  const int steps = static_cast<int>((Handles()[1].x - Handles()[0].x) / 10) + 5;
  Give(WindowKey::kRight, steps, true);
  Give({Key(WindowKey::kEnter)});
  ASSERT_TRUE(PollUntil([&] { return Viewing(); }));
  ASSERT_TRUE(host_->corner());
  EXPECT_NE(display_->titles.back().find("not imported"), std::string::npos)
      << display_->titles.back();
  EXPECT_TRUE(std::filesystem::is_empty(folder_));
  // The view goes on: its keys still move the handles, and Esc leaves.
  const double x = Handles()[0].x;
  Give(WindowKey::kLeft, 1);
  EXPECT_DOUBLE_EQ(Handles()[0].x, x - 1);
  Give({Key(WindowKey::kEsc)});
  EXPECT_TRUE(PollUntil([&] { return host_->corner() == nullptr; }));
  EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

// Another import holding the folder's names holds up no poll: the picture goes in once they are
// free.
TEST_F(WindowCornerTest, AFolderWhoseNamesAnotherImportHoldsHoldsUpNoPoll) {
  Start(photo_.string());
  ASSERT_TRUE(PollUntil([&] { return Viewing(); }));
  hw::DosDrive other(folder_);
  auto lock = std::unique_ptr<hw::NameLock>(new hw::NameLock(other.LockNames()));
  ASSERT_FALSE(lock->busy());
  Give({Key(WindowKey::kEnter)});
  const auto held_until = Clock::now() + std::chrono::milliseconds(500);
  auto longest = Clock::duration::zero();
  while (Clock::now() < held_until) {
    const auto poll = Clock::now();
    host_->Poll(*pc_);
    longest = std::max(longest, Clock::now() - poll);
  }
  EXPECT_LT(longest, std::chrono::milliseconds(200));
  EXPECT_TRUE(host_->corner()) << "the view ended while the names were held";
  EXPECT_FALSE(std::filesystem::exists(folder_ / kPicture));
  lock.reset();
  ASSERT_TRUE(PollUntil([&] { return host_->corner() == nullptr; }));
  EXPECT_TRUE(std::filesystem::exists(folder_ / kPicture));
}

// Outside the main menu the picture is only written: the panel says under which name until the
// person goes on.
TEST_F(WindowCornerTest, APictureOnlyWrittenIsNamedInThePanelUntilTheNextKey) {
  Start(photo_.string(), "", true);
  ASSERT_TRUE(PollUntil([&] { return Viewing(); }));
  const auto foot_has_notice = [&] {
    const hw::Frame& panel = host_->panel();
    const int row = panel.height - 12;
    for (int x = 0; x < panel.width; ++x) {
      if (panel.rgb[static_cast<size_t>(row) * panel.width + x] == 0xFFFF55) return true;
    }
    return false;
  };
  Accept();
  ASSERT_TRUE(std::filesystem::exists(folder_ / kPicture));
  EXPECT_TRUE(PollUntil(foot_has_notice)) << "the panel names no picture";
  Give({Key(WindowKey::kDown)});
  EXPECT_TRUE(PollUntil([&] { return !foot_has_notice(); })) << "the notice stays";
}

// The page renders in a child for up to ten seconds of CPU: the close goes at once, and takes
// the child along.
TEST_F(WindowCornerTest, AClosedWindowEndsAtOnceWhileAPageRendersForHours) {
  std::vector<pid_t> rendering;
  ASSERT_NO_FATAL_FAILURE(OpenAPageThatRendersForHours(rendering));
  const auto closing = Clock::now();
  WindowEvent close;
  close.type = WindowEvent::Type::kClose;
  display_->events.push_back(close);
  EXPECT_THROW(
      {
        for (int i = 0; i < 1000; ++i) host_->Poll(*pc_);
      },
      hw::ProgramExit);
  host_.reset();
  EXPECT_LT(Clock::now() - closing, std::chrono::seconds(1));
  EXPECT_TRUE(AllEnd(rendering)) << "the page's renderer goes on";
}

// Esc while the image is still being opened leaves at once, as it leaves the view: the person
// need not wait for the page, nor close the window on the program to be rid of it.
TEST_F(WindowCornerTest, EscWhileAPageRendersForHoursLeavesAtOnce) {
  std::vector<pid_t> rendering;
  ASSERT_NO_FATAL_FAILURE(OpenAPageThatRendersForHours(rendering));
  const auto leaving = Clock::now();
  display_->events.push_back(Key(WindowKey::kEsc));
  EXPECT_TRUE(PollUntil([&] { return host_->corner() == nullptr; }));
  EXPECT_LT(Clock::now() - leaving, std::chrono::seconds(1));
  EXPECT_EQ(display_->titles.back(), front::kWindowTitle);
  EXPECT_TRUE(AllEnd(rendering)) << "the page's renderer goes on";
  EXPECT_TRUE(std::filesystem::is_empty(folder_));
  EXPECT_TRUE(pc_->keyboard().empty()) << "Esc reached the program";
}

// Work that fails in a way the import never foresaw is a refusal with its reason: it never ends
// the program, and an import's failure leaves the view open with its handles as they were.
void OpenThatThrows(const image_import::ImportRequest&, image_import::OpenedImage&) {
  throw std::runtime_error("the reader lost its way");
}
void ImportThatThrows(const image_import::ImportRequest&, const image_import::DecodedImage&,
                      image_import::ImportResult&) {
  throw std::length_error("the picture grew too long");
}

TEST_F(WindowCornerTest, WorkThatThrowsIsARefusalWithItsReason) {
  std::string error;
  const auto found = front::FindViewEntries(error);
  ASSERT_TRUE(found) << error;
  hw::DosDrive drive(folder_);
  const auto end_of = [&](front::WindowCorner& corner) {
    std::optional<front::WindowCorner::End> end;
    const auto until = Clock::now() + std::chrono::seconds(30);
    while (!(end = corner.Poll(Clock::now())) && corner.busy() && Clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return end;
  };
  {
    front::ViewEntries entries = *found;
    entries.open = OpenThatThrows;
    front::WindowCorner corner(photo_, entries, drive);
    const auto end = end_of(corner);
    ASSERT_TRUE(end);
    EXPECT_FALSE(end->left);
    EXPECT_FALSE(end->outcome.put);
    EXPECT_NE(end->outcome.text.find("the reader lost its way"), std::string::npos)
        << end->outcome.text;
  }
  {
    front::ViewEntries entries = *found;
    entries.import_decoded = ImportThatThrows;
    front::WindowCorner corner(photo_, entries, drive);
    EXPECT_FALSE(end_of(corner));
    ASSERT_EQ(corner.stage(), Stage::kView);
    corner.Key(WindowKey::kRight, false);
    const front::CornerHandles placed = corner.view()->handles();
    corner.Key(WindowKey::kEnter, false);
    EXPECT_FALSE(end_of(corner));
    ASSERT_EQ(corner.stage(), Stage::kView);
    EXPECT_EQ(corner.view()->handles(), placed);
    EXPECT_NE(corner.Title().find("not imported: the picture grew too long"), std::string::npos)
        << corner.Title();
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

}  // namespace
}  // namespace import_test
