// The window front end on the SDL window system, driven through SDL's dummy video driver: a
// real window without a display, with input pushed into SDL's event queue as a person's would
// arrive.
#ifdef GRAFMESS_WINDOW
#include "front/window_host.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "front/sdl/sdl_display.h"
#include "front/window_panel.h"
#include "hw/keyboard.h"
#include "hw/mouse_driver.h"

namespace front {
namespace {

using namespace std::string_literals;

// The BIOS key string of an extended key: "\0" + scan code.
std::string Extended(uint8_t scan) {
  return std::string(1, '\0') + static_cast<char>(scan);
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode code) {
  SDL_Event event{};
  event.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = code;
  return event;
}

SDL_Event TextEvent(const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  SDL_strlcpy(event.text.text, utf8, sizeof event.text.text);
  return event;
}

SDL_Event MotionEvent(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

SDL_Event ButtonEvent(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = x;
  event.button.y = y;
  return event;
}

class WindowHostTest : public testing::Test {
 protected:
  // Twice the 640x480 shape: a 1280x960 window with no border around the picture.
  virtual WindowSettings Settings() const { return WindowSettings{2, false, "", 0, false}; }

  void SetUp() override {
    // Never a real window, whatever display the environment offers.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    if (auto display = OpenSdlDisplay(error))
      host_ = WindowHost::Open(std::move(display), Settings(), error);
    if (!host_) GTEST_SKIP() << "SDL's dummy video driver cannot open a window here: " << error;
    config_.folder = std::filesystem::temp_directory_path();
    pc_ = std::make_unique<hw::Pc>(config_, host_.get());
    scope_.emplace(*pc_);
    SetMode(0x12);
    SDL_SetModState(KMOD_NONE);
  }

  void SetMode(uint16_t mode) {
    hw::Regs regs;
    regs.ax = mode;
    pc_->Int10(regs);
  }

  void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

  // The window pumps its events at most once a millisecond of real time, so a pushed event
  // may need a few polls to be taken.
  void PollUntilTaken() {
    for (int i = 0; i < 2000 && SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE; ++i) {
      host_->Poll(*pc_);
    }
    ASSERT_EQ(SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT), SDL_FALSE)
        << "the window never took its events";
  }

  void PollFor(int polls) {
    for (int i = 0; i < polls; ++i) host_->Poll(*pc_);
  }

  void PushAndPoll(SDL_Event event) {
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

  int64_t NowMs() { return std::llround(host_->ElapsedSeconds() * 1000.0); }

  hw::PcConfig config_;
  std::unique_ptr<WindowHost> host_;
  std::unique_ptr<hw::Pc> pc_;
  std::optional<hw::MachineScope> scope_;
};

// ---- Clicks ----

TEST_F(WindowHostTest, ClickInOnePumpShowsTheButtonDownForAScriptClick) {
  Push(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 200, 100));
  Push(ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 200, 100));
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
    Push(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 200, 100));
    Push(ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 200, 100));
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
  Push(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 10, 10));
  Push(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10));
  PollUntilTaken();
  EXPECT_EQ(pc_->mouse().buttons(), 2);
  EXPECT_EQ(Mouse(5, 1).bx, 1);
  EXPECT_EQ(Mouse(5, 2).bx, 0) << "the middle button reached the driver";
}

TEST_F(WindowHostTest, InputBehindAHeldReleaseKeepsItsOrder) {
  Push(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 200, 100));
  Push(ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 200, 100));
  Push(KeyEvent(SDL_KEYDOWN, SDLK_RETURN));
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
  for (const MappingCase& c : cases) {
    PushAndPoll(MotionEvent(c.window.x, c.window.y));
    EXPECT_EQ(pc_->mouse().x(), c.picture.x) << "window " << c.window.x << "," << c.window.y;
    EXPECT_EQ(pc_->mouse().y(), c.picture.y) << "window " << c.window.x << "," << c.window.y;
  }
}

// The dummy display is 1024x768: full screen, the 640x480 picture sits in its middle at
// (192, 144), with a black border around it.
class FullscreenWindowHostTest : public WindowHostTest {
 protected:
  WindowSettings Settings() const override { return WindowSettings{0, true, "", 0, false}; }
};

TEST_F(FullscreenWindowHostTest, PointerMapsThroughTheLetterboxOffset) {
  SDL_DisplayMode desktop{};
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
  if (desktop.w != 1024 || desktop.h != 768) {
    GTEST_SKIP() << "the dummy display is " << desktop.w << "x" << desktop.h << " here";
  }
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
  PushAndPoll(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 700));
  const hw::Regs press = Mouse(5, 0);
  EXPECT_EQ(press.bx, 1);
  EXPECT_EQ(press.cx, 0);
  EXPECT_EQ(press.dx, 479);
}

// ---- Keys ----

struct KeyCase {
  SDL_Keycode code;
  std::string bios;
};

TEST_F(WindowHostTest, NamedKeysReachTheBufferAsBiosKeyStrings) {
  const KeyCase cases[] = {
      {SDLK_UP, Extended(0x48)},
      {SDLK_DOWN, Extended(0x50)},
      {SDLK_LEFT, Extended(0x4B)},
      {SDLK_RIGHT, Extended(0x4D)},
      {SDLK_HOME, Extended(0x47)},
      {SDLK_END, Extended(0x4F)},
      {SDLK_PAGEUP, Extended(0x49)},
      {SDLK_PAGEDOWN, Extended(0x51)},
      {SDLK_INSERT, Extended(0x52)},
      {SDLK_DELETE, Extended(0x53)},
      {SDLK_F1, Extended(0x3B)},
      {SDLK_F10, Extended(0x44)},
      {SDLK_RETURN, "\r"},
      {SDLK_KP_ENTER, "\r"},
      {SDLK_ESCAPE, "\x1B"},
      {SDLK_BACKSPACE, "\b"},
      {SDLK_TAB, "\t"},
  };
  for (const KeyCase& c : cases) {
    PushAndPoll(KeyEvent(SDL_KEYDOWN, c.code));
    EXPECT_EQ(pc_->keyboard().TakeKeyString(), c.bios) << SDL_GetKeyName(c.code);
    EXPECT_TRUE(pc_->keyboard().empty()) << SDL_GetKeyName(c.code);
  }
}

TEST_F(WindowHostTest, KeysNoScriptCanNameGiveNothing) {
  PushAndPoll(KeyEvent(SDL_KEYDOWN, SDLK_F11));
  PushAndPoll(KeyEvent(SDL_KEYDOWN, SDLK_LSHIFT));
  PushAndPoll(KeyEvent(SDL_KEYDOWN, SDLK_a));  // its character comes as text
  EXPECT_TRUE(pc_->keyboard().empty());
}

TEST_F(WindowHostTest, TextArrivesInCodePage437) {
  PushAndPoll(TextEvent("äß"));
  PushAndPoll(TextEvent("Z"));
  EXPECT_EQ(pc_->keyboard().TakeKeyString(), "\x84");
  EXPECT_EQ(pc_->keyboard().TakeKeyString(), "\xE1");
  EXPECT_EQ(pc_->keyboard().TakeKeyString(), "Z");
  EXPECT_TRUE(pc_->keyboard().empty());
}

TEST_F(WindowHostTest, LeftAltWithALetterIsTheAltKey) {
  PushAndPoll(KeyEvent(SDL_KEYDOWN, SDLK_LALT));
  EXPECT_TRUE(pc_->keyboard().alt_down());
  EXPECT_EQ(pc_->Peek(0x40, 0x17) & 0x08, 0x08) << "the BIOS flag byte shows no Alt";
  // The text the system makes of Alt+D is not a key.
  Push(KeyEvent(SDL_KEYDOWN, SDLK_d));
  PushAndPoll(TextEvent("d"));
  EXPECT_EQ(pc_->keyboard().TakeKeyString(), Extended(0x20));
  EXPECT_TRUE(pc_->keyboard().empty());
  PushAndPoll(KeyEvent(SDL_KEYUP, SDLK_LALT));
  EXPECT_FALSE(pc_->keyboard().alt_down());
  EXPECT_EQ(pc_->Peek(0x40, 0x17) & 0x08, 0);
  PushAndPoll(TextEvent("d"));
  EXPECT_EQ(pc_->keyboard().TakeKeyString(), "d");
}

TEST_F(WindowHostTest, RightAltIsAltGrNotAlt) {
  Push(KeyEvent(SDL_KEYDOWN, SDLK_RALT));
  Push(KeyEvent(SDL_KEYDOWN, SDLK_q));
  PushAndPoll(TextEvent("@"));
  EXPECT_FALSE(pc_->keyboard().alt_down());
  EXPECT_EQ(pc_->keyboard().TakeKeyString(), "@");
  EXPECT_TRUE(pc_->keyboard().empty());
}

TEST_F(WindowHostTest, WithNumLockOffTheKeypadIsCursorKeys) {
  const KeyCase cases[] = {
      {SDLK_KP_8, Extended(0x48)},      {SDLK_KP_2, Extended(0x50)}, {SDLK_KP_4, Extended(0x4B)},
      {SDLK_KP_6, Extended(0x4D)},      {SDLK_KP_7, Extended(0x47)}, {SDLK_KP_1, Extended(0x4F)},
      {SDLK_KP_9, Extended(0x49)},      {SDLK_KP_3, Extended(0x51)}, {SDLK_KP_0, Extended(0x52)},
      {SDLK_KP_PERIOD, Extended(0x53)},
  };
  for (const KeyCase& c : cases) {
    PushAndPoll(KeyEvent(SDL_KEYDOWN, c.code));
    EXPECT_EQ(pc_->keyboard().TakeKeyString(), c.bios) << SDL_GetKeyName(c.code);
    EXPECT_TRUE(pc_->keyboard().empty()) << SDL_GetKeyName(c.code);
  }
}

TEST_F(WindowHostTest, WithNumLockOnTheKeypadTypesItsDigitOnce) {
  SDL_SetModState(KMOD_NUM);
  Push(KeyEvent(SDL_KEYDOWN, SDLK_KP_8));
  PushAndPoll(TextEvent("8"));
  EXPECT_EQ(pc_->keyboard().TakeKeyString(), "8");
  EXPECT_TRUE(pc_->keyboard().empty());
}

// ---- Presenting ----

TEST_F(WindowHostTest, PresentsOnlyWhenThePictureChanged) {
  Mouse(2);  // the pointer hidden: only the picture counts
  PollFor(100);
  const int64_t settled = host_->presents();
  ASSERT_GE(settled, 1);
  PollFor(200);
  EXPECT_EQ(host_->presents(), settled) << "an unchanged picture was presented again";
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
  EXPECT_EQ(host_->presented().rgb[205 * 640 + 301], 0xFFFFFFu) << "no arrow at the pointer";
  hw::Frame screen;
  pc_->Render(screen);
  EXPECT_EQ(screen.rgb[205 * 640 + 301], 0u) << "the arrow reached the screen";
  Mouse(2);
  PollFor(50);
  EXPECT_EQ(host_->pointer_shown(), WindowHost::PointerShown::kNone);
  EXPECT_EQ(host_->presented().rgb[205 * 640 + 301], 0u) << "a hidden pointer was drawn";
}

// ---- The panel beside the picture ----

class PanelWindowHostTest : public WindowHostTest {
 protected:
  WindowSettings Settings() const override { return WindowSettings{1, false, "", 0, true}; }

  // One pixel of colour `colour` in mode 12h, written straight into the planes.
  void SetPixel(int x, int y, int colour) {
    const auto offset = static_cast<uint16_t>(y * 80 + x / 8);
    const uint32_t bit = 0x80u >> (x % 8);
    uint32_t planes = pc_->vga().Planes(offset);
    for (int plane = 0; plane < 4; ++plane) {
      const uint32_t mask = bit << (8 * plane);
      planes = (colour >> plane) & 1 ? planes | mask : planes & ~mask;
    }
    pc_->vga().SetPlanes(offset, planes);
  }
  // The colour in the middle of magnifier cell (column, row).
  uint32_t Cell(int column, int row) const {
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
  PushAndPoll(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 201, 101));
  const hw::Regs press = Mouse(5, 0);
  EXPECT_EQ(press.cx, 201);
  EXPECT_EQ(press.dx, 101);
}

TEST_F(PanelWindowHostTest, MagnifierFollowsThePointerTheProgramMovesAndShowsNothingBeyond) {
  SetPointer(0, 0);
  SetPixel(0, 0, 14);
  PollFor(50);
  constexpr int kHalf = kMagnifiedPixels / 2;
  EXPECT_EQ(Cell(kHalf, kHalf), pc_->vga().Rgb(14));
  EXPECT_EQ(Cell(kHalf - 1, kHalf), 0x555555u) << "left of the screen";
  EXPECT_EQ(Cell(kHalf, kHalf - 1), 0x555555u) << "above the screen";
}

TEST_F(PanelWindowHostTest, F12HidesAndShowsThePanelAndNeverReachesTheProgram) {
  auto width = [this] {
    int w = 0, h = 0;
    SDL_GetWindowSize(SDL_GetWindowFromID(1), &w, &h);
    return w;
  };
  ASSERT_TRUE(host_->panel_on());
  EXPECT_EQ(width(), 880);
  PushAndPoll(KeyEvent(SDL_KEYDOWN, SDLK_F12));
  EXPECT_FALSE(host_->panel_on());
  EXPECT_EQ(width(), 640) << "the window keeps the panel's room";
  // The picture keeps its place and size: the mouse maps as before.
  PushAndPoll(MotionEvent(639, 479));
  EXPECT_EQ(pc_->mouse().x(), 639);
  PushAndPoll(KeyEvent(SDL_KEYDOWN, SDLK_F12));
  EXPECT_TRUE(host_->panel_on());
  EXPECT_EQ(width(), 880);
  EXPECT_TRUE(pc_->keyboard().empty()) << "F12 reached the program";
}

// A desktop too narrow for the picture and the panel at the window's scale: the panel comes
// on at a scale that fits, never beyond the desktop's edge.
TEST_F(WindowHostTest, F12FitsThePanelOnTheDesktop) {
  SDL_Rect usable{};
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
  ASSERT_LT(usable.w, 2 * (640 + kPanelWidth)) << "the desktop fits the panel at scale 2";
  ASSERT_FALSE(host_->panel_on());
  PushAndPoll(KeyEvent(SDL_KEYDOWN, SDLK_F12));
  ASSERT_TRUE(host_->panel_on());
  int w = 0, h = 0;
  SDL_GetWindowSize(SDL_GetWindowFromID(1), &w, &h);
  EXPECT_LE(w, usable.w);
  EXPECT_EQ(w * 480, h * (640 + kPanelWidth)) << "the window lost the shape: " << w << "x" << h;
  // Off again, the picture has its scale back.
  PushAndPoll(KeyEvent(SDL_KEYDOWN, SDLK_F12));
  SDL_GetWindowSize(SDL_GetWindowFromID(1), &w, &h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 960);
}

TEST_F(WindowHostTest, AHeldF12TogglesThePanelOnce) {
  PushAndPoll(KeyEvent(SDL_KEYDOWN, SDLK_F12));
  SDL_Event repeat = KeyEvent(SDL_KEYDOWN, SDLK_F12);
  repeat.key.repeat = 1;
  for (int i = 0; i < 3; ++i) PushAndPoll(repeat);
  EXPECT_TRUE(host_->panel_on()) << "the key's repeats toggled the panel";
  EXPECT_TRUE(pc_->keyboard().empty());
}

// ---- Ending ----

class WindowHostEndTest : public WindowHostTest, public testing::WithParamInterface<Uint32> {};

TEST_P(WindowHostEndTest, EndsTheProgramWithStatusZero) {
  SDL_Event event{};
  event.type = GetParam();
  if (event.type == SDL_WINDOWEVENT) event.window.event = SDL_WINDOWEVENT_CLOSE;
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
  EXPECT_EQ(*status, hw::kExitOk);
}

// After a fault the window waits for one key to close; F12 there is still the panel's key.
TEST_F(WindowHostTest, F12DoesNotDismissTheEnd) {
  Push(KeyEvent(SDL_KEYDOWN, SDLK_F12));
  Push(KeyEvent(SDL_KEYDOWN, SDLK_a));
  host_->WaitForDismiss(*pc_);
  EXPECT_TRUE(host_->panel_on());
  EXPECT_EQ(SDL_HasEvent(SDL_KEYDOWN), SDL_FALSE) << "F12 ended the wait";
}

INSTANTIATE_TEST_SUITE_P(QuitAndClose, WindowHostEndTest,
                         testing::Values(Uint32{SDL_QUIT}, Uint32{SDL_WINDOWEVENT}),
                         [](const auto& row) {
                           return std::string(row.param == SDL_QUIT ? "Quit" : "WindowClosed");
                         });

}  // namespace
}  // namespace front
#endif
