// The window front end in-process on a fake window system: the events a window system would
// deliver go in as WindowEvents, and what the host asks of the display stays to be looked at.
// How a real window system turns a person's input into those events is its module's test.
#include "front/window_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "fake_display.h"
#include "front/script.h"
#include "front/window_panel.h"
#include "hw/keyboard.h"
#include "hw/mouse_driver.h"
#include "window_events.h"

namespace front {
namespace {

using namespace std::string_literals;
using Type = WindowEvent::Type;

// The BIOS key string of an extended key: "\0" + scan code.
std::string Extended(uint8_t scan) {
  // A literal "\0" would make an empty std::string, so the zero byte is built by count.
  // Extended(0x48) is the two bytes 00 48.
  return std::string(1, '\0') + static_cast<char>(scan);
}

class WindowHostTest : public testing::Test {
 protected:
  // Twice the 640x480 shape: a 1280x960 window with no border around the picture.
  virtual WindowSettings Settings() const { return WindowSettings{2, false, "", 0, false, ""}; }

  virtual WindowSize Desktop() const { return {1024, 720}; }

  void SetUp() override {
    auto owned = std::make_unique<FakeDisplay>(Desktop());
    display_ = owned.get();
    display_->real_waits = true;
    std::string error;
    host_ = WindowHost::Open(std::move(owned), Settings(), error);
    ASSERT_TRUE(host_) << error;
    config_.folder = std::filesystem::temp_directory_path();
    pc_ = std::make_unique<hw::Pc>(config_, host_.get());
    scope_.emplace(*pc_);
    SetMode(0x12);
  }

  // The whole of AX is the mode, so AH is 0, the BIOS function that sets a mode. This holds for
  // modes below 100h.
  void SetMode(uint16_t mode) {
    hw::Regs regs;
    regs.ax = mode;
    pc_->Int10(regs);
  }

  void Push(const WindowEvent& event) { display_->events.push_back(event); }

  // The window pumps its events at most once a millisecond of real time, so a pushed event
  // may need a few polls to be taken.
  void PollUntilTaken() {
    for (int i = 0; i < 2000 && !display_->events.empty(); ++i) host_->Poll(*pc_);
    ASSERT_TRUE(display_->events.empty()) << "the window never took its events";
  }

  // For effects that no queued event announces, such as a redraw: there is nothing to wait for, so
  // the polls are simply counted.
  void PollFor(int polls) {
    for (int i = 0; i < polls; ++i) host_->Poll(*pc_);
  }

  void PushAndPoll(const WindowEvent& event) {
    Push(event);
    PollUntilTaken();
  }
  // Mouse driver function `function` (interrupt 33h) with BX = `bx`.
  hw::Regs Mouse(uint16_t function, uint16_t bx = 0) {
    hw::Regs regs;
    regs.ax = function;
    regs.bx = bx;
    pc_->Int33(regs);
    return regs;
  }

  // The program puts its pointer here (mouse driver function 4).
  void SetPointer(int x, int y) {
    hw::Regs regs;
    regs.ax = 4;
    regs.cx = static_cast<uint16_t>(x);
    regs.dx = static_cast<uint16_t>(y);
    pc_->Int33(regs);
  }

  // Uses the host's own clock, rounded to the nearest millisecond: 1.2346 s gives 1235.
  int64_t NowMs() { return std::llround(host_->ElapsedSeconds() * 1000.0); }

  FakeDisplay* display_ = nullptr;  // owned by the host
  // Members are destroyed from the last to the first: the scope ends, then the machine goes, then
  // the host it points to. Reordering these fields would break that.
  hw::PcConfig config_;
  std::unique_ptr<WindowHost> host_;
  std::unique_ptr<hw::Pc> pc_;
  std::optional<hw::MachineScope> scope_;
};

// ---- Clicks ----

TEST_F(WindowHostTest, ClickInOnePumpShowsTheButtonDownForAScriptClick) {
  Push(ButtonEvent(true, 0, 200, 100));
  Push(ButtonEvent(false, 0, 200, 100));
  PollUntilTaken();
  ASSERT_EQ(pc_->mouse().buttons(), 1) << "the press shows at once";
  const int64_t down_ms = NowMs();

  const hw::Regs press = Mouse(5, 0);
  EXPECT_EQ(press.bx, 1) << "one press";
  EXPECT_EQ(press.cx, 100);
  EXPECT_EQ(press.dx, 50);
  EXPECT_EQ(Mouse(6, 0).bx, 0) << "released too early";

  int reads_down = 0;
  while (reads_down < 1000 && (Mouse(3).bx & 1) != 0) ++reads_down;
  const int64_t held_ms = NowMs() - down_ms;
  EXPECT_GE(held_ms, 50) << "a click is down as long as a script's click";
  EXPECT_LT(held_ms, 200) << "the release never came";
  EXPECT_GT(reads_down, 40) << "function 3 saw the button down only " << reads_down << " times";

  const hw::Regs release = Mouse(6, 0);
  EXPECT_EQ(release.bx, 1) << "one release";
  EXPECT_EQ(release.cx, 100);
  EXPECT_EQ(release.dx, 50);
  EXPECT_EQ(Mouse(5, 0).bx, 0) << "no second press";
}

TEST_F(WindowHostTest, TwoClicksInOnePumpShowTheButtonUpBetweenThem) {
  for (int i = 0; i < 2; ++i) {
    Push(ButtonEvent(true, 0, 200, 100));
    Push(ButtonEvent(false, 0, 200, 100));
  }
  PollUntilTaken();
  // Follow function 3 and count the times the button goes down.
  int downs = 0;
  bool was_down = false;
  for (int i = 0; i < 1000; ++i) {
    const bool down = (Mouse(3).bx & 1) != 0;
    if (down && !was_down) ++downs;
    was_down = down;
  }
  EXPECT_EQ(downs, 2) << "the two clicks looked like one long press";
  EXPECT_FALSE(was_down);
}

TEST_F(WindowHostTest, RightButtonIsButtonOneAndMiddleButtonIsIgnored) {
  Push(ButtonEvent(true, 2, 10, 10));
  Push(ButtonEvent(true, 1, 10, 10));
  PollUntilTaken();
  EXPECT_EQ(pc_->mouse().buttons(), 2);
  EXPECT_EQ(Mouse(5, 1).bx, 1);
  EXPECT_EQ(Mouse(5, 2).bx, 0) << "the middle button reached the driver";
}

TEST_F(WindowHostTest, InputBehindAHeldReleaseKeepsItsOrder) {
  Push(ButtonEvent(true, 0, 200, 100));
  Push(ButtonEvent(false, 0, 200, 100));
  Push(KeyDown(WindowKey::kEnter));
  Push(MotionEvent(400, 300));
  Push(TextEvent("a"));
  PollUntilTaken();

  int polls = 0;
  while (polls < 1000 && pc_->mouse().buttons() != 0) {
    ASSERT_TRUE(pc_->keyboard().empty()) << "a key overtook the release";
    ASSERT_EQ(pc_->mouse().x(), 100) << "the move overtook the release";
    ASSERT_EQ(pc_->mouse().y(), 50);
    host_->Poll(*pc_);
    ++polls;
  }
  ASSERT_EQ(pc_->mouse().buttons(), 0) << "the release never came";
  EXPECT_GE(polls, 49);

  const hw::Regs release = Mouse(6, 0);
  EXPECT_EQ(release.bx, 1);
  EXPECT_EQ(release.cx, 100) << "the release came after the move behind it";
  EXPECT_EQ(release.dx, 50);
  EXPECT_EQ(pc_->keyboard().TakeKeyString(), "\r");
  EXPECT_EQ(pc_->keyboard().TakeKeyString(), "a");
  EXPECT_EQ(pc_->mouse().x(), 200);
  EXPECT_EQ(pc_->mouse().y(), 150);
}

// ---- Window pixels and picture pixels ----

struct Point {
  int x, y;
};
struct MappingCase {
  Point window, picture;
};

TEST_F(WindowHostTest, WindowPixelsMapToPicturePixelsAtTheScale) {
  // Consecutive cases differ, so that each one is a move.
  const MappingCase cases[] = {
      {{3, 5}, {1, 2}}, {{1279, 959}, {639, 479}},  {{641, 481}, {320, 240}},
      {{0, 0}, {0, 0}}, {{1300, 1000}, {639, 479}}, {{-5, -5}, {0, 0}},
  };
  // Halves are rounded down: (3, 5) gives (1, 2). Outside the picture the nearest edge counts:
  // 1300 / 2 = 650 becomes 639, and -5 becomes 0.
  for (const MappingCase& c : cases) {
    PushAndPoll(MotionEvent(c.window.x, c.window.y));
    EXPECT_EQ(pc_->mouse().x(), c.picture.x) << "window " << c.window.x << "," << c.window.y;
    EXPECT_EQ(pc_->mouse().y(), c.picture.y) << "window " << c.window.x << "," << c.window.y;
  }
}

TEST_F(WindowHostTest, A640x350PictureFillsTheSameShape) {
  SetMode(0x10);
  // Presents at once, as when a companion program starts: the mapping follows the picture
  // last presented.
  host_->ProgramStarting(*pc_);
  const MappingCase cases[] = {
      {{640, 480}, {320, 175}}, {{1279, 959}, {639, 349}}, {{2, 2}, {1, 0}}, {{0, 959}, {0, 349}}};
  // Across it is still half, but down it is y * 350 / 960: 480 gives 175, 959 gives 349.6 and so
  // 349, and 2 gives 0.
  for (const MappingCase& c : cases) {
    PushAndPoll(MotionEvent(c.window.x, c.window.y));
    EXPECT_EQ(pc_->mouse().x(), c.picture.x) << "window " << c.window.x << "," << c.window.y;
    EXPECT_EQ(pc_->mouse().y(), c.picture.y) << "window " << c.window.x << "," << c.window.y;
  }
}

// Full screen on a 1024x768 screen: the 640x480 picture sits in its middle at (192, 144), with a
// black border around it.
class FullscreenWindowHostTest : public WindowHostTest {
 protected:
  WindowSettings Settings() const override { return WindowSettings{0, true, "", 0, false, ""}; }
};

TEST_F(FullscreenWindowHostTest, PointerMapsThroughTheLetterboxOffset) {
  display_->size = {1024, 768};
  WindowEvent resized;
  resized.type = Type::kResized;
  PushAndPoll(resized);
  const MappingCase cases[] = {
      {{192, 144}, {0, 0}},     {{831, 623}, {639, 479}},  {{500, 300}, {308, 156}},
      {{10, 10}, {0, 0}},       {{1023, 767}, {639, 479}}, {{191, 143}, {0, 0}},
      {{832, 624}, {639, 479}},
  };
  for (const MappingCase& c : cases) {
    PushAndPoll(MotionEvent(c.window.x, c.window.y));
    EXPECT_EQ(pc_->mouse().x(), c.picture.x) << "window " << c.window.x << "," << c.window.y;
    EXPECT_EQ(pc_->mouse().y(), c.picture.y) << "window " << c.window.x << "," << c.window.y;
  }
  // A click in the border presses at the nearest picture pixel.
  PushAndPoll(ButtonEvent(true, 0, 100, 700));
  const hw::Regs press = Mouse(5, 0);
  EXPECT_EQ(press.bx, 1);
  EXPECT_EQ(press.cx, 0);
  EXPECT_EQ(press.dx, 479);
}

// ---- Keys ----

struct KeyCase {
  WindowKey key;
  // A std::string because an extended key starts with a zero byte, which would end a plain C
  // string.
  std::string bios;
};

TEST_F(WindowHostTest, NamedKeysReachTheBufferAsBiosKeyStrings) {
  const KeyCase cases[] = {
      {WindowKey::kUp, Extended(0x48)},   {WindowKey::kDown, Extended(0x50)},
      {WindowKey::kLeft, Extended(0x4B)}, {WindowKey::kRight, Extended(0x4D)},
      {WindowKey::kHome, Extended(0x47)}, {WindowKey::kEnd, Extended(0x4F)},
      {WindowKey::kPgUp, Extended(0x49)}, {WindowKey::kPgDn, Extended(0x51)},
      {WindowKey::kIns, Extended(0x52)},  {WindowKey::kDel, Extended(0x53)},
      {WindowKey::kF1, Extended(0x3B)},   {WindowKey::kF10, Extended(0x44)},
      {WindowKey::kEnter, "\r"},          {WindowKey::kEsc, "\x1B"},
      {WindowKey::kBackspace, "\b"},      {WindowKey::kTab, "\t"},
  };
  for (const KeyCase& c : cases) {
    PushAndPoll(KeyDown(c.key));
    EXPECT_EQ(pc_->keyboard().TakeKeyString(), c.bios) << static_cast<int>(c.key);
    EXPECT_TRUE(pc_->keyboard().empty()) << static_cast<int>(c.key);
  }
}

TEST_F(WindowHostTest, KeysNoScriptCanNameGiveNothing) {
  PushAndPoll(KeyDown(WindowKey::kF11));
  PushAndPoll(KeyDown(WindowKey::kOther));
  PushAndPoll(KeyDown(WindowKey::kLetterOrDigit, 'a'));  // its character comes as text
  EXPECT_TRUE(pc_->keyboard().empty());
}

TEST_F(WindowHostTest, TextArrivesInCodePage437) {
  // One text event can carry several characters; each becomes a key of its own, here 84h and E1h.
  PushAndPoll(TextEvent("äß"));
  PushAndPoll(TextEvent("Z"));
  EXPECT_EQ(pc_->keyboard().TakeKeyString(), "\x84");
  EXPECT_EQ(pc_->keyboard().TakeKeyString(), "\xE1");
  EXPECT_EQ(pc_->keyboard().TakeKeyString(), "Z");
  EXPECT_TRUE(pc_->keyboard().empty());
}

TEST_F(WindowHostTest, LeftAltWithALetterIsTheAltKey) {
  PushAndPoll(KeyDown(WindowKey::kLeftAlt));
  EXPECT_TRUE(pc_->keyboard().alt_down());
  EXPECT_EQ(pc_->Peek(0x40, 0x17) & 0x08, 0x08) << "the BIOS flag byte shows no Alt";
  // The text the system makes of Alt+D is not a key.
  Push(KeyDown(WindowKey::kLetterOrDigit, 'd'));
  PushAndPoll(TextEvent("d"));
  EXPECT_EQ(pc_->keyboard().TakeKeyString(), Extended(0x20));
  EXPECT_TRUE(pc_->keyboard().empty());
  PushAndPoll(KeyEvent(Type::kKeyUp, WindowKey::kLeftAlt));
  EXPECT_FALSE(pc_->keyboard().alt_down());
  EXPECT_EQ(pc_->Peek(0x40, 0x17) & 0x08, 0);
  PushAndPoll(TextEvent("d"));
  EXPECT_EQ(pc_->keyboard().TakeKeyString(), "d");
}

// Alt held down repeats its key: the program sees it go down once, and a letter typed with it
// is still the Alt key after the repeats.
TEST_F(WindowHostTest, ARepeatingAltStaysOneAltKey) {
  Push(KeyDown(WindowKey::kLeftAlt));
  WindowEvent repeat = KeyDown(WindowKey::kLeftAlt);
  repeat.repeat = true;
  Push(repeat);
  Push(repeat);
  Push(KeyDown(WindowKey::kLetterOrDigit, '2'));
  PollUntilTaken();
  EXPECT_TRUE(pc_->keyboard().alt_down());
  EXPECT_EQ(pc_->keyboard().TakeKeyString(), Extended(0x79));
  EXPECT_TRUE(pc_->keyboard().empty());
}

// ---- Recording ----

class RecordingWindowHostTest : public WindowHostTest {
 protected:
  WindowSettings Settings() const override {
    return WindowSettings{2, false, file_.string(), 3600, false, ""};
  }
  void TearDown() override { std::filesystem::remove(file_); }

  // The recorded script's lines without its waits, which follow real time.
  std::vector<std::string> Recorded() {
    EXPECT_TRUE(host_->FinishRecording());
    std::ifstream in(file_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      if (!line.starts_with("wait ")) lines.push_back(line);
    }
    return lines;
  }

  std::filesystem::path file_ =
      std::filesystem::temp_directory_path() /
      ("window_record_" +
       std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".txt");
};

// What reached the machine, as a script says it: a burst of moves as its last, the move before
// a key or a click first, Alt with a letter as the Alt key, and the window's own F12 not at all
// (the panel it brings takes the picture to scale 1).
TEST_F(RecordingWindowHostTest, WritesTheInputAsTheMachineGotIt) {
  Push(MotionEvent(10, 10));
  Push(MotionEvent(20, 20));
  Push(MotionEvent(200, 100));
  Push(KeyDown(WindowKey::kEnter));
  Push(KeyDown(WindowKey::kF12));
  Push(TextEvent("ä "));
  PollUntilTaken();
  PollFor(5);
  Push(KeyDown(WindowKey::kLeftAlt));
  Push(KeyDown(WindowKey::kLetterOrDigit, 'd'));
  Push(TextEvent("d"));
  Push(MotionEvent(400, 300));
  Push(KeyEvent(Type::kKeyUp, WindowKey::kLeftAlt));
  Push(ButtonEvent(true, 1, 400, 300));
  Push(ButtonEvent(false, 1, 402, 300));
  PollUntilTaken();
  PollFor(ShortestClick::kPolls + 5);
  const std::vector<std::string> expected{
      "clock 01:00:00.000", "pace 0",        "move 100 50", "key Enter",    "key ä",  "key  ",
      "alt down",           "key Alt+D",     "alt down",    "move 400 300", "alt up", "press right",
      "move 402 300",       "release right",
  };
  EXPECT_EQ(Recorded(), expected);
}

// The script replays: read back, it gives the machine the same keys and buttons.
TEST_F(RecordingWindowHostTest, ReadsBackAsAScript) {
  Push(KeyDown(WindowKey::kF5));
  Push(ButtonEvent(true, 0, 30, 40));
  Push(ButtonEvent(false, 0, 30, 40));
  PollUntilTaken();
  PollFor(ShortestClick::kPolls + 5);
  std::string text;
  for (const std::string& line : Recorded()) text += line + "\n";
  std::string error;
  const auto script = ParseScript(text, "session.txt", error);
  ASSERT_TRUE(script) << error << "\n" << text;
  ASSERT_EQ(script->events.size(), 4u) << text;
  EXPECT_EQ(script->events[0].key, *KeyFromName("F5"));
  EXPECT_EQ(script->events[1].x, 15);
  EXPECT_EQ(script->events[1].y, 20);
  EXPECT_TRUE(script->events[2].down);
  EXPECT_FALSE(script->events[3].down);
}

// ---- Presenting ----

TEST_F(WindowHostTest, PresentsOnlyWhenThePictureChanged) {
  Mouse(2);  // the pointer hidden: only the picture counts
  PollFor(100);
  const int64_t settled = host_->presents();
  ASSERT_GE(settled, 1);
  PollFor(200);
  EXPECT_EQ(host_->presents(), settled) << "an unchanged picture was presented again";
  // One byte covers eight pixels, and FFh sets them all, here in colour 15. That is a single
  // change, so the 200 polls after it may add just one present.
  pc_->Poke(hw::kVideoSegment, 0, 0xFF);
  PollFor(200);
  EXPECT_EQ(host_->presents(), settled + 1);
  EXPECT_EQ(host_->presented().rgb[0], pc_->vga().Rgb(15));
}

TEST_F(WindowHostTest, PointerShowsOnlyWhileTheProgramShowsItWhereTheProgramPutIt) {
  SetPointer(300, 200);
  Mouse(1);
  PollFor(50);
  // Where the mouse never was, the pointer can only be drawn.
  EXPECT_EQ(host_->pointer_shown(), WindowHost::PointerShown::kDrawn);
  // The index is pixel (301, 205), one to the right of the pointer's position and five below it,
  // inside the arrow.
  EXPECT_EQ(host_->presented().rgb[205 * 640 + 301], 0xFFFFFFu) << "no arrow at the pointer";
  hw::Frame screen;
  pc_->Render(screen);
  // The arrow belongs to the presented copy only. In the machine's own screen it would be read
  // back by the program as part of its picture.
  EXPECT_EQ(screen.rgb[205 * 640 + 301], 0u) << "the arrow reached the screen";
  Mouse(2);
  PollFor(50);
  EXPECT_EQ(host_->pointer_shown(), WindowHost::PointerShown::kNone);
  EXPECT_EQ(host_->presented().rgb[205 * 640 + 301], 0u) << "a hidden pointer was drawn";
}

// ---- The panel beside the picture ----

class PanelWindowHostTest : public WindowHostTest {
 protected:
  WindowSettings Settings() const override { return WindowSettings{1, false, "", 0, true, ""}; }

  // One pixel of colour `colour` in mode 12h, written straight into the planes.
  void SetPixel(int x, int y, int colour) {
    // A line is 80 bytes of eight pixels, the leftmost in the top bit. Pixel (201, 101) is in byte
    // 101 * 80 + 25 = 8105, with bit 40h.
    const auto offset = static_cast<uint16_t>(y * 80 + x / 8);
    const uint32_t bit = 0x80u >> (x % 8);
    uint32_t planes = pc_->vga().Planes(offset);
    for (int plane = 0; plane < 4; ++plane) {
      const uint32_t mask = bit << (8 * plane);
      // Plane n has its byte at bits 8n and up, and takes bit n of the colour: colour 4 sets the
      // pixel in plane 2 and clears it in the others. The seven neighbours in the byte keep their
      // colours.
      planes = (colour >> plane) & 1 ? planes | mask : planes & ~mask;
    }
    pc_->vga().SetPlanes(offset, planes);
  }
  // The colour in the middle of magnifier cell (column, row).
  uint32_t Cell(int column, int row) const {
    // Sampling the middle of the cell keeps clear of the outline drawn at a cell's edge.
    const hw::Frame& panel = host_->panel();
    const int x = kMagnifierX + column * kMagnification + kMagnification / 2;
    const int y = kMagnifierY + row * kMagnification + kMagnification / 2;
    return panel.rgb[static_cast<size_t>(y * panel.width + x)];
  }
};

TEST_F(PanelWindowHostTest, MagnifierShowsTheScreenAroundThePointer) {
  SetPixel(201, 101, 15);
  SetPixel(202, 101, 4);
  SetPixel(201, 103, 1);
  PushAndPoll(MotionEvent(201, 101));
  PollFor(50);
  ASSERT_EQ(pc_->mouse().x(), 201);
  ASSERT_EQ(pc_->mouse().y(), 101);
  hw::Frame screen;
  pc_->Render(screen);
  constexpr int kHalf = kMagnifiedPixels / 2;
  for (int row = 0; row < kMagnifiedPixels; ++row) {
    for (int column = 0; column < kMagnifiedPixels; ++column) {
      const int x = 201 - kHalf + column, y = 101 - kHalf + row;
      ASSERT_EQ(Cell(column, row), screen.rgb[static_cast<size_t>(y * 640 + x)])
          << "cell " << column << "," << row;
    }
  }
  EXPECT_EQ(Cell(kHalf, kHalf), 0xFFFFFFu) << "the pointer's pixel is not in the middle";
  EXPECT_EQ(Cell(kHalf + 1, kHalf), pc_->vga().Rgb(4));
  // The outline stands around the middle cell.
  const hw::Frame& panel = host_->panel();
  const int edge_x = kMagnifierX + kHalf * kMagnification - 1;
  const int edge_y = kMagnifierY + kHalf * kMagnification + 2;
  EXPECT_EQ(panel.rgb[static_cast<size_t>(edge_y * panel.width + edge_x)], 0xFFFF55u);
  // A click there records that pixel.
  PushAndPoll(ButtonEvent(true, 0, 201, 101));
  const hw::Regs press = Mouse(5, 0);
  EXPECT_EQ(press.cx, 201);
  EXPECT_EQ(press.dx, 101);
}

TEST_F(PanelWindowHostTest, MagnifierFollowsThePointerTheProgramMovesAndShowsNothingBeyond) {
  // No mouse event is pushed, so the magnifier has to follow the driver's position rather than the
  // real mouse.
  SetPointer(0, 0);
  SetPixel(0, 0, 14);
  PollFor(50);
  constexpr int kHalf = kMagnifiedPixels / 2;
  EXPECT_EQ(Cell(kHalf, kHalf), pc_->vga().Rgb(14));
  EXPECT_EQ(Cell(kHalf - 1, kHalf), 0x555555u) << "left of the screen";
  EXPECT_EQ(Cell(kHalf, kHalf - 1), 0x555555u) << "above the screen";
}

TEST_F(PanelWindowHostTest, F12HidesAndShowsThePanelAndNeverReachesTheProgram) {
  auto width = [this] { return display_->size.w; };
  ASSERT_TRUE(host_->panel_on());
  EXPECT_EQ(width(), 880);
  PushAndPoll(KeyDown(WindowKey::kF12));
  EXPECT_FALSE(host_->panel_on());
  EXPECT_EQ(width(), 640) << "the window keeps the panel's room";
  // The picture keeps its place and size: the mouse maps as before.
  PushAndPoll(MotionEvent(639, 479));
  EXPECT_EQ(pc_->mouse().x(), 639);
  PushAndPoll(KeyDown(WindowKey::kF12));
  EXPECT_TRUE(host_->panel_on());
  EXPECT_EQ(width(), 880);
  EXPECT_TRUE(pc_->keyboard().empty()) << "F12 reached the program";
}

// A desktop too narrow for the picture and the panel at the window's scale: the panel comes
// on at a scale that fits, never beyond the desktop's edge.
TEST_F(WindowHostTest, F12FitsThePanelOnTheDesktop) {
  const WindowSize usable = display_->Usable();
  ASSERT_LT(usable.w, 2 * (640 + kPanelWidth)) << "the desktop fits the panel at scale 2";
  ASSERT_FALSE(host_->panel_on());
  PushAndPoll(KeyDown(WindowKey::kF12));
  ASSERT_TRUE(host_->panel_on());
  auto [w, h] = display_->size;
  EXPECT_LE(w, usable.w);
  EXPECT_EQ(w * 480, h * (640 + kPanelWidth)) << "the window lost the shape: " << w << "x" << h;
  // Off again, the picture has its scale back.
  PushAndPoll(KeyDown(WindowKey::kF12));
  EXPECT_EQ(display_->size, (WindowSize{1280, 960}));
}

// A desktop with room for the panel beside the picture at a smaller scale only: the panel
// comes on at that scale, and the picture keeps its own.
class NarrowDesktopWindowHostTest : public WindowHostTest {
 protected:
  WindowSettings Settings() const override { return WindowSettings{0, false, "", 0, {}, ""}; }
  WindowSize Desktop() const override { return {1600, 1140}; }
  void ExpectRects(const WindowRect& picture, const WindowRect& panel) {
    PollFor(20);
    host_->ProgramEnded(*pc_);  // presents the whole window
    ASSERT_EQ(display_->rects.size(), 2u);
    for (const auto& [rect, expected] :
         {std::pair{display_->rects[0], picture}, std::pair{display_->rects[1], panel}}) {
      EXPECT_EQ(std::tie(rect.x, rect.y, rect.w, rect.h),
                std::tie(expected.x, expected.y, expected.w, expected.h))
          << rect.x << "," << rect.y << " " << rect.w << "x" << rect.h;
    }
  }
};

TEST_F(NarrowDesktopWindowHostTest, ThePanelComesOnAtItsOwnScaleBesideThePicturesScale) {
  ASSERT_FALSE(host_->panel_on());
  ASSERT_EQ(display_->size, (WindowSize{1280, 960}));
  PushAndPoll(KeyDown(WindowKey::kF12));
  ASSERT_TRUE(host_->panel_on());
  EXPECT_EQ(display_->size, (WindowSize{1280 + kPanelWidth, 960}));
  ExpectRects({0, 0, 1280, 960}, {1280, 0, kPanelWidth, 480});
  // The mouse maps at the picture's scale.
  PushAndPoll(MotionEvent(1279, 959));
  EXPECT_EQ(pc_->mouse().x(), 639);
  EXPECT_EQ(pc_->mouse().y(), 479);
  // A window made wide enough shows the panel at the picture's scale, both centred.
  display_->Resize(2 * (640 + kPanelWidth) + 40, 1000);
  ExpectRects({20, 20, 1280, 960}, {1300, 20, 2 * kPanelWidth, 960});
  display_->Resize(1280 + kPanelWidth, 960);
  PushAndPoll(KeyDown(WindowKey::kF12));
  EXPECT_EQ(display_->size, (WindowSize{1280, 960})) << "the picture lost its scale";
}

TEST_F(WindowHostTest, AHeldF12TogglesThePanelOnce) {
  PushAndPoll(KeyDown(WindowKey::kF12));
  WindowEvent repeat = KeyDown(WindowKey::kF12);
  repeat.repeat = true;
  for (int i = 0; i < 3; ++i) PushAndPoll(repeat);
  EXPECT_TRUE(host_->panel_on()) << "the key's repeats toggled the panel";
  EXPECT_TRUE(pc_->keyboard().empty());
}

// ---- Ending ----

class WindowHostEndTest : public WindowHostTest,
                          public testing::WithParamInterface<std::pair<Type, int>> {};

TEST_P(WindowHostEndTest, EndsTheProgramWithItsStatus) {
  WindowEvent event;
  event.type = GetParam().first;
  event.text = "the window system went away";
  Push(event);
  std::optional<int> status;
  for (int i = 0; i < 2000 && !status; ++i) {
    try {
      host_->Poll(*pc_);
    } catch (const hw::ProgramExit& exit) {
      status = exit.status;
    }
  }
  ASSERT_TRUE(status) << "the program went on";
  EXPECT_EQ(*status, GetParam().second);
}

// After a fault the window waits for one key to close; F12 there is still the panel's key.
TEST_F(WindowHostTest, F12DoesNotDismissTheEnd) {
  Push(KeyDown(WindowKey::kF12));
  Push(KeyDown(WindowKey::kLetterOrDigit, 'a'));
  Push(KeyDown(WindowKey::kLetterOrDigit, 'b'));
  host_->WaitForDismiss(*pc_);
  EXPECT_TRUE(host_->panel_on());
  EXPECT_EQ(display_->events.size(), 1u) << "F12 ended the wait";
}

// A closed window ends with status 0, a window system lost with 1.
INSTANTIATE_TEST_SUITE_P(CloseAndLoss, WindowHostEndTest,
                         testing::Values(std::make_pair(Type::kClose, hw::kExitOk),
                                         std::make_pair(Type::kLost, hw::kExitFailed)),
                         [](const auto& row) {
                           return std::string(row.param.first == Type::kClose ? "Closed" : "Lost");
                         });

}  // namespace
}  // namespace front
