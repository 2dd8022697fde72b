// The X11 window system under a virtual X server: pictures read back from the server, keys and
// buttons sent through XTest, and a window manager's and a drag source's messages sent by a
// second connection, as they would come.
#include <gtest/gtest.h>
// Xlib's macros (None, Bool, Status) after Google Test, whose headers use those names.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "front/x11/client_message.h"
#include "front/x11/display.h"
#include "front/x11/errors.h"
#include "virtual_x_server.h"

namespace front::x11 {
namespace {

using Clock = std::chrono::steady_clock;

std::string KeyName(WindowKey key) {
  switch (key) {
    case WindowKey::kEnter:
      return "Enter";
    case WindowKey::kEsc:
      return "Esc";
    case WindowKey::kTab:
      return "Tab";
    case WindowKey::kLeft:
      return "Left";
    case WindowKey::kF12:
      return "F12";
    case WindowKey::kLeftAlt:
      return "LeftAlt";
    case WindowKey::kLetterOrDigit:
      return "letter";
    case WindowKey::kOther:
      return "other";
    default:
      return "key" + std::to_string(static_cast<int>(key));
  }
}

// An event as one short line: "down letter a", "text ä", "button 1 up 5,6".
std::string Describe(const WindowEvent& event) {
  using Type = WindowEvent::Type;
  const std::string at = " " + std::to_string(event.x) + "," + std::to_string(event.y);
  switch (event.type) {
    case Type::kKeyDown:
      return "down " + KeyName(event.key) +
             (event.character != 0 ? std::string(" ") + event.character : "") +
             (event.repeat ? " repeat" : "");
    case Type::kKeyUp:
      return "up " + KeyName(event.key) +
             (event.character != 0 ? std::string(" ") + event.character : "");
    case Type::kText:
      return "text " + event.text;
    case Type::kMotion:
      return "motion" + at;
    case Type::kButton:
      return "button " + std::to_string(event.button) + (event.down ? " down" : " up") + at;
    case Type::kDrop:
      return "drop " + event.text;
    case Type::kClose:
      return "close";
    case Type::kLost:
      return "lost " + event.text;
    case Type::kExposed:
      return "exposed";
    case Type::kResized:
      return "resized";
  }
  return "?";
}

class X11DisplayTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!VirtualXServer::Installed()) return;
    server_ = new VirtualXServer(/*tcp=*/true);
    control_ = XOpenDisplay(server_->name().c_str());
    if (control_ != nullptr) BindSpareKeys();
  }
  // Runs once for each suite built on this class, and these share the statics, so both go back to
  // null for the next one. The connection is closed before its server is ended.
  static void TearDownTestSuite() {
    if (control_ != nullptr) XCloseDisplay(control_);
    control_ = nullptr;
    delete server_;
    server_ = nullptr;
  }

  // Keys the server's keyboard lacks, on keycodes it leaves free.
  static void BindSpareKeys() {
    // Without these two keysyms the umlaut and dead key cases would find no keycode and fail their
    // check.
    int first = 0, last = 0, per_code = 0;
    XDisplayKeycodes(control_, &first, &last);
    KeySym* map =
        XGetKeyboardMapping(control_, static_cast<KeyCode>(first), last - first + 1, &per_code);
    std::vector<KeySym> spare = {XK_adiaeresis, XK_dead_diaeresis};
    for (int code = last; code >= first && !spare.empty(); --code) {
      bool free = true;
      // The map holds per_code keysyms for each keycode from first on; with first 8 and per_code
      // 7, keycode 10 starts at (10 - 8) * 7 = 14. A keycode is free only when its whole row is 0.
      for (int i = 0; i < per_code; ++i) free = free && map[(code - first) * per_code + i] == 0;
      if (!free) continue;
      // Taken from the back: the highest free keycode becomes the dead key, the next free one down
      // the umlaut.
      XChangeKeyboardMapping(control_, code, 1, &spare.back(), 1);
      spare.pop_back();
    }
    XFree(map);
    XSync(control_, False);
  }

  void SetUp() override {
    if (control_ == nullptr) GTEST_SKIP() << "no Xvfb to run the window under";
    OpenWindow(server_->name());
  }

  // A 320x240 window on the display `name`, shown and with the keyboard's focus.
  void OpenWindow(const std::string& name) {
    display_.reset();
    // Away from where the window opens, which would be a move.
    XTestFakeMotionEvent(control_, 0, 0, 0, CurrentTime);
    XSync(control_, False);
    setenv("DISPLAY", name.c_str(), 1);
    std::string error;
    display_ = X11Display::Open(error);
    ASSERT_NE(display_, nullptr) << error;
    ASSERT_TRUE(display_->Create("GRAFMESS", 320, 240, false, error)) << error;
    ASSERT_EQ(Next(), "exposed");
    XSetInputFocus(control_, display_->window(), RevertToPointerRoot, CurrentTime);
    XSync(control_, False);
  }

  void TearDown() override {
    display_.reset();
    if (control_ != nullptr) XSync(control_, False);
  }

  // The next event as Describe gives it, "none" when none came within seconds.
  std::string Next() {
    const std::optional<WindowEvent> event = display_->NextEvent(5000);
    return event ? Describe(*event) : "none";
  }

  // Events until `count` have come, or seconds have passed.
  std::vector<std::string> Events(size_t count) {
    // Waits in steps of 50 ms so that the deadline is looked at even when nothing comes. It takes
    // no more than count, so surplus events are left for Rest(), and it returns fewer when the
    // time is up.
    std::vector<std::string> events;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (events.size() < count && Clock::now() < deadline) {
      if (const auto event = display_->NextEvent(50)) events.push_back(Describe(*event));
    }
    return events;
  }

  // Events until `done` says so (it looks at the control connection's side), or seconds pass.
  std::vector<std::string> EventsUntil(const std::function<bool()>& done) {
    // Both ends of a drag run in this one thread, so the loop takes turns: done() lets the control
    // side answer, NextEvent lets the window do its part for up to 10 ms. Waiting on either alone
    // would stall both.
    std::vector<std::string> events;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (!done() && Clock::now() < deadline) {
      if (const auto event = display_->NextEvent(10)) events.push_back(Describe(*event));
    }
    // What came with the last of it.
    while (const auto event = display_->NextEvent(0)) events.push_back(Describe(*event));
    return events;
  }

  // Whatever else comes shortly after; a test that expects nothing more says so with it.
  std::vector<std::string> Rest() {
    std::vector<std::string> events;
    while (const auto event = display_->NextEvent(100)) events.push_back(Describe(*event));
    return events;
  }

  static Atom Intern(const char* name) { return XInternAtom(control_, name, False); }

  // The window's top left on the screen.
  std::pair<int, int> WindowOrigin() {
    // XTest moves the pointer in screen coordinates and events tell window ones, so pointer tests
    // add this origin.
    int x = 0, y = 0;
    Window child = None;
    XTranslateCoordinates(control_, display_->window(), DefaultRootWindow(control_), 0, 0, &x, &y,
                          &child);
    return {x, y};
  }

  static VirtualXServer* server_;
  static Display* control_;
  std::unique_ptr<X11Display> display_;
};

VirtualXServer* X11DisplayTest::server_ = nullptr;
Display* X11DisplayTest::control_ = nullptr;

// Over the local socket the pixels go through shared memory, over TCP in the requests.
class PresentTest : public X11DisplayTest, public testing::WithParamInterface<std::string> {};

TEST_P(PresentTest, ShowsALayerScaledIntoItsRectOnBlackAndBlackWhereItLeft) {
  if (!GetParam().empty()) OpenWindow(GetParam() + server_->name());
  hw::Frame frame{3, 2, {0xff0000, 0x00ff00, 0x0000ff, 0x123456, 0xffffff, 0x010203}};
  const auto pixel = [&](int x, int y) {
    XImage* image = XGetImage(control_, display_->window(), 0, 0, 320, 240, AllPlanes, ZPixmap);
    const auto value = static_cast<uint32_t>(XGetPixel(image, x, y) & 0xffffff);
    XDestroyImage(image);
    return value;
  };
  display_->Present({WindowLayer{&frame, true, {10, 20, 6, 4}}});
  // Present's requests are on the window's own connection; they must be carried out before the
  // control connection reads the picture.
  XSync(display_->connection(), False);
  XImage* image = XGetImage(control_, display_->window(), 0, 0, 320, 240, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  // Looks two pixels beyond the 6x4 rect on each side, where black is expected.
  for (int y = 18; y < 26; ++y) {
    for (int x = 8; x < 18; ++x) {
      const bool inside = x >= 10 && x < 16 && y >= 20 && y < 24;
      // The layer is shown at twice its size, so halves lead back to the source: at 15,23 the
      // index is 3 / 2 * 3 + 5 / 2 = 3 + 2 = 5, the last pixel.
      const uint32_t expected = inside ? frame.rgb[(y - 20) / 2 * 3 + (x - 10) / 2] : 0;
      EXPECT_EQ(XGetPixel(image, x, y) & 0xffffff, expected) << "at " << x << "," << y;
    }
  }
  XDestroyImage(image);
  // The layer moves and is unchanged: where it was turns black.
  display_->Present({WindowLayer{&frame, false, {100, 50, 6, 4}}});
  XSync(display_->connection(), False);
  EXPECT_EQ(pixel(10, 20), 0u);
  EXPECT_EQ(pixel(15, 23), 0u);
  EXPECT_EQ(pixel(100, 50), 0xff0000u);
  EXPECT_EQ(pixel(105, 53), 0x010203u);
  // A changed picture in the same place is shown anew.
  frame.rgb[5] = 0x0a0b0c;
  display_->Present({WindowLayer{&frame, true, {100, 50, 6, 4}}});
  XSync(display_->connection(), False);
  EXPECT_EQ(pixel(105, 53), 0x0a0b0cu);
  EXPECT_EQ(pixel(100, 50), 0xff0000u);
}

// A layer that changed in some rows only: those are sent, the rest shows as it was; a layer
// that also moved is drawn whole whatever rows it names.
TEST_P(PresentTest, ALayerChangedInSomeRowsShowsThoseAnew) {
  if (!GetParam().empty()) OpenWindow(GetParam() + server_->name());
  hw::Frame frame{2, 3, {0x111111, 0x222222, 0x333333, 0x444444, 0x555555, 0x666666}};
  const auto pixel = [&](int x, int y) {
    XImage* image = XGetImage(control_, display_->window(), 0, 0, 320, 240, AllPlanes, ZPixmap);
    const auto value = static_cast<uint32_t>(XGetPixel(image, x, y) & 0xffffff);
    XDestroyImage(image);
    return value;
  };
  display_->Present({WindowLayer{&frame, true, {10, 10, 4, 6}}});
  frame.rgb = {0xaaaaaa, 0xaaaaaa, 0xbbbbbb, 0xbbbbbb, 0xcccccc, 0xcccccc};
  display_->Present({WindowLayer{&frame, true, {10, 10, 4, 6}, 1, 2}});
  XSync(display_->connection(), False);
  EXPECT_EQ(pixel(10, 10), 0x111111u) << "a row outside the change was drawn";
  EXPECT_EQ(pixel(13, 12), 0xbbbbbbu);
  EXPECT_EQ(pixel(10, 13), 0xbbbbbbu);
  EXPECT_EQ(pixel(10, 14), 0x555555u) << "a row outside the change was drawn";
  display_->Present({WindowLayer{&frame, true, {20, 10, 4, 6}, 1, 2}});
  XSync(display_->connection(), False);
  EXPECT_EQ(pixel(20, 10), 0xaaaaaau) << "a layer that moved was drawn in part";
  EXPECT_EQ(pixel(23, 15), 0xccccccu);
}

INSTANTIATE_TEST_SUITE_P(Connections, PresentTest, testing::Values("", "127.0.0.1"),
                         [](const testing::TestParamInfo<std::string>& row) {
                           // Google Test allows no dots in a test's name and no empty one, so the
                           // addresses get words.
                           return row.param.empty() ? "Local" : "Tcp";
                         });

struct KeyStroke {
  KeySym keysym;
  bool down;
};

struct KeyCase {
  const char* name;
  std::vector<KeyStroke> strokes;
  std::vector<std::string> events;
};

// Google Test finds this overload and prints a case by its name rather than as raw bytes.
void PrintTo(const KeyCase& row, std::ostream* out) {
  *out << row.name;
}

// Down and up again.
std::vector<KeyStroke> Tap(KeySym keysym) {
  return {{keysym, true}, {keysym, false}};
}

std::vector<KeyStroke> With(KeySym modifier, KeySym keysym) {
  return {{modifier, true}, {keysym, true}, {keysym, false}, {modifier, false}};
}

std::vector<KeyStroke> Then(std::vector<KeyStroke> first, const std::vector<KeyStroke>& next) {
  first.insert(first.end(), next.begin(), next.end());
  return first;
}

class KeyTest : public X11DisplayTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTest, KeysGiveTheirEvents) {
  for (const KeyStroke& stroke : GetParam().strokes) {
    // Gives a key, not a shift level: XK_A would press the same key as XK_a, so capitals need With
    // and Shift. 0 means that no key has the keysym.
    const KeyCode code = XKeysymToKeycode(control_, stroke.keysym);
    ASSERT_NE(code, 0) << "no key for " << XKeysymToString(stroke.keysym);
    XTestFakeKeyEvent(control_, code, stroke.down ? True : False, CurrentTime);
  }
  XSync(control_, False);
  const std::vector<std::string>& expected = GetParam().events;
  EXPECT_EQ(Events(expected.size()), expected);
  EXPECT_EQ(Rest(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTest,
    testing::Values(KeyCase{"Return", Tap(XK_Return), {"down Enter", "up Enter"}},
                    KeyCase{"KeypadEnter", Tap(XK_KP_Enter), {"down Enter", "up Enter"}},
                    // NumLock is off: the keypad's 4 is its left arrow.
                    KeyCase{"KeypadLeft", Tap(XK_KP_Left), {"down Left", "up Left"}},
                    KeyCase{"F12", Tap(XK_F12), {"down F12", "up F12"}},
                    KeyCase{"LeftAlt", Tap(XK_Alt_L), {"down LeftAlt", "up LeftAlt"}},
                    KeyCase{"TabTypesNothing", Tap(XK_Tab), {"down Tab", "up Tab"}},
                    KeyCase{"EscTypesNothing", Tap(XK_Escape), {"down Esc", "up Esc"}},
                    KeyCase{"Letter", Tap(XK_a), {"down letter a", "text a", "up letter a"}},
                    KeyCase{"Digit", Tap(XK_7), {"down letter 7", "text 7", "up letter 7"}},
                    KeyCase{"ShiftedLetter",
                            With(XK_Shift_L, XK_a),
                            {"down other", "down letter a", "text A", "up letter a", "up other"}},
                    KeyCase{"ControlLetterTypesNothing",
                            With(XK_Control_L, XK_a),
                            {"down other", "down letter a", "up letter a", "up other"}},
                    KeyCase{"Umlaut", Tap(XK_adiaeresis), {"down other", "text ä", "up other"}},
                    KeyCase{"DeadKeyThenLetter",
                            Then(Tap(XK_dead_diaeresis), Tap(XK_a)),
                            {"down other", "up other", "down letter a", "text ä", "up letter a"}},
                    KeyCase{"DeadKeyThenShiftedLetter",
                            Then(Tap(XK_dead_diaeresis), With(XK_Shift_L, XK_o)),
                            {"down other", "up other", "down other", "down letter o", "text Ö",
                             "up letter o", "up other"}},
                    // No sequence of the two: nothing is typed, and the next key types again.
                    KeyCase{"CancelledSequence",
                            Then(Then(Tap(XK_dead_diaeresis), Tap(XK_q)), Tap(XK_a)),
                            {"down other", "up other", "down letter q", "up letter q",
                             "down letter a", "text a", "up letter a"}}),
    [](const testing::TestParamInfo<KeyCase>& row) { return row.param.name; });

TEST_F(KeyTest, AHeldKeySendsAgainWithoutReleasesBetween) {
  // The repeat rate belongs to the server that the suite shares, so it is kept and put back below.
  unsigned delay = 0, interval = 0;
  XkbGetAutoRepeatRate(control_, XkbUseCoreKbd, &delay, &interval);
  XkbSetAutoRepeatRate(control_, XkbUseCoreKbd, 20, 20);
  const KeyCode b = XKeysymToKeycode(control_, XK_b);
  XTestFakeKeyEvent(control_, b, True, CurrentTime);
  XSync(control_, False);
  // Each repeat gives a down and its text, with no up between them; the first four events show the
  // press and one repeat.
  EXPECT_EQ(Events(4), (std::vector<std::string>{"down letter b", "text b", "down letter b repeat",
                                                 "text b"}));
  XTestFakeKeyEvent(control_, b, False, CurrentTime);
  XkbSetAutoRepeatRate(control_, XkbUseCoreKbd, delay, interval);
  XSync(control_, False);
  // Repeats may still have been on their way when the key went up, and how many depends on timing.
  // So just the last event is certain, and the ones before it may only be repeats.
  std::vector<std::string> rest = Rest();
  ASSERT_FALSE(rest.empty());
  EXPECT_EQ(rest.back(), "up letter b");
  rest.pop_back();
  for (const std::string& event : rest) {
    EXPECT_TRUE(event == "down letter b repeat" || event == "text b") << event;
  }
}

TEST_F(KeyTest, DiscardedKeysLeaveTheirReleases) {
  const KeyCode a = XKeysymToKeycode(control_, XK_a), b = XKeysymToKeycode(control_, XK_b);
  XTestFakeKeyEvent(control_, a, True, CurrentTime);
  XTestFakeKeyEvent(control_, a, False, CurrentTime);
  XTestFakeKeyEvent(control_, b, True, CurrentTime);
  // The server has sent all three strokes by the time this returns, so DiscardKeys finds them
  // waiting.
  XSync(control_, False);
  display_->DiscardKeys();
  // The presses and their text are gone. The release of a stays, so a reader that had seen the key
  // go down would not keep it held; b is still down and has no release yet.
  EXPECT_EQ(Rest(), std::vector<std::string>{"up letter a"});
  // The held key was read as it was dropped: its release is that of a letter.
  XTestFakeKeyEvent(control_, b, False, CurrentTime);
  XSync(control_, False);
  EXPECT_EQ(Events(1), std::vector<std::string>{"up letter b"});
}

TEST_F(KeyTest, KeysDiscardedAfterADeadKeyEndItsSequence) {
  const KeyCode dead = XKeysymToKeycode(control_, XK_dead_diaeresis);
  const KeyCode a = XKeysymToKeycode(control_, XK_a);
  XTestFakeKeyEvent(control_, dead, True, CurrentTime);
  XTestFakeKeyEvent(control_, dead, False, CurrentTime);
  XSync(control_, False);
  // Reading the two events makes sure that the dead key has begun its sequence before the keys are
  // discarded.
  EXPECT_EQ(Events(2), (std::vector<std::string>{"down other", "up other"}));
  display_->DiscardKeys();
  XTestFakeKeyEvent(control_, a, True, CurrentTime);
  XTestFakeKeyEvent(control_, a, False, CurrentTime);
  XSync(control_, False);
  EXPECT_EQ(Events(3), (std::vector<std::string>{"down letter a", "text a", "up letter a"}));
}

TEST_F(KeyTest, KeysHeldWhenTheKeyboardGoesElsewhereAreReleased) {
  XTestFakeKeyEvent(control_, XKeysymToKeycode(control_, XK_Alt_L), True, CurrentTime);
  XSync(control_, False);
  EXPECT_EQ(Events(1), std::vector<std::string>{"down LeftAlt"});
  const Window other =
      XCreateSimpleWindow(control_, DefaultRootWindow(control_), 0, 0, 10, 10, 0, 0, 0);
  // Mapped and synced first, since only a viewable window can take the focus.
  XMapWindow(control_, other);
  XSync(control_, False);
  XSetInputFocus(control_, other, RevertToPointerRoot, CurrentTime);
  XSync(control_, False);
  // Alt is still down on the server; the window reports the release itself when it loses the
  // focus.
  EXPECT_EQ(Events(1), std::vector<std::string>{"up LeftAlt"});
  // Lets go of the key for real, or Alt would stay down for the tests that follow on the same
  // server.
  XTestFakeKeyEvent(control_, XKeysymToKeycode(control_, XK_Alt_L), False, CurrentTime);
  XDestroyWindow(control_, other);
  XSync(control_, False);
}

using PointerTest = X11DisplayTest;

TEST_F(PointerTest, ButtonsAndMovesInWindowUnitsAndNoWheel) {
  const auto [left, top] = WindowOrigin();
  XTestFakeMotionEvent(control_, 0, left + 5, top + 6, CurrentTime);
  // These are X's button numbers: 1, 3 and 2 come out as 0, 1 and 2, the wheel's 4 and 5 give
  // nothing, and 8 counts as 2 too.
  for (unsigned button : {1u, 3u, 2u, 4u, 5u, 8u}) {
    XTestFakeButtonEvent(control_, button, True, CurrentTime);
    XTestFakeButtonEvent(control_, button, False, CurrentTime);
  }
  // Moves that wait together are one.
  for (int x = 10; x <= 40; x += 10) XTestFakeMotionEvent(control_, 0, left + x, top + 6, 0);
  // All the moves are sent before the window reads, so 10, 20, 30 and 40 are waiting together and
  // only 40 is told.
  XSync(control_, False);
  const std::vector<std::string> expected = {
      "motion 5,6",      "button 0 down 5,6", "button 0 up 5,6", "button 1 down 5,6",
      "button 1 up 5,6", "button 2 down 5,6", "button 2 up 5,6", "button 2 down 5,6",
      "button 2 up 5,6", "motion 40,6"};
  EXPECT_EQ(Events(expected.size()), expected);
  EXPECT_EQ(Rest(), std::vector<std::string>{});
}

// A window that opens under the pointer knows where it is before the mouse moves, and so does
// one the pointer enters.
TEST_F(PointerTest, APointerAlreadyOverTheWindowIsAMove) {
  const auto [left, top] = WindowOrigin();
  display_.reset();
  XTestFakeMotionEvent(control_, 0, left + 10, top + 20, CurrentTime);
  XSync(control_, False);
  std::string error;
  display_ = X11Display::Open(error);
  ASSERT_NE(display_, nullptr) << error;
  ASSERT_TRUE(display_->Create("GRAFMESS", 320, 240, false, error)) << error;
  ASSERT_EQ(WindowOrigin(), std::make_pair(left, top));
  const std::vector<std::string> shown = Events(2);
  EXPECT_NE(std::find(shown.begin(), shown.end(), "motion 10,20"), shown.end())
      << testing::PrintToString(shown);

  XTestFakeMotionEvent(control_, 0, left - 5, top + 20, CurrentTime);
  XTestFakeMotionEvent(control_, 0, left + 7, top + 9, CurrentTime);
  XSync(control_, False);
  EXPECT_EQ(Events(1), std::vector<std::string>{"motion 7,9"});
  EXPECT_EQ(Rest(), std::vector<std::string>{}) << "a move to where it was told twice";
}

using WindowTest = X11DisplayTest;

TEST_F(WindowTest, TheCloseButtonOfTheWindowManagerCloses) {
  // As a window manager does it: the message type is WM_PROTOCOLS, the first value names the
  // protocol meant and the second is a time.
  SendClientMessage(control_, display_->window(), Intern("WM_PROTOCOLS"),
                    {static_cast<long>(Intern("WM_DELETE_WINDOW")), CurrentTime, 0, 0, 0});
  EXPECT_EQ(Next(), "close");
}

// Another program that destroys the window (xkill's kin) leaves nothing to show on: the
// session ends, and says why.
TEST_F(WindowTest, AWindowDestroyedFromOutsideIsLost) {
  XDestroyWindow(control_, display_->window());
  XSync(control_, False);
  EXPECT_EQ(Next(), "lost the window was destroyed by another program");
  EXPECT_EQ(Next(), "lost the window was destroyed by another program");
}

TEST_F(WindowTest, ANewSizeFromOutsideIsTold) {
  XResizeWindow(control_, display_->window(), 400, 300);
  XSync(control_, False);
  EXPECT_EQ(Events(1), std::vector<std::string>{"resized"});
  EXPECT_EQ(display_->Size(), (WindowSize{400, 300}));
  // The same size again is no news.
  XResizeWindow(control_, display_->window(), 400, 300);
  XSync(control_, False);
  for (const std::string& event : Rest()) EXPECT_NE(event, "resized");
}

TEST_F(WindowTest, UsableIsTheCurrentDesktopsWorkAreaLessATitleBar) {
  EXPECT_EQ(display_->Usable(), (WindowSize{1024, 768 - 48}));
  const Window root = DefaultRootWindow(control_);
  // Four numbers per desktop: x, y, width, height. Desktop 1 is the second, so the last four count
  // and 900x600 is the area. Xlib takes values of format 32 as longs, whatever a long's size.
  const long desktop = 1, areas[8] = {0, 0, 1024, 740, 10, 20, 900, 600};
  XChangeProperty(control_, root, Intern("_NET_CURRENT_DESKTOP"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&desktop), 1);
  XChangeProperty(control_, root, Intern("_NET_WORKAREA"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(areas), 8);
  XSync(control_, False);
  EXPECT_EQ(display_->Usable(), (WindowSize{900, 600 - 48}));
  // The root window outlives the test, so what was set on it must go.
  XDeleteProperty(control_, root, Intern("_NET_CURRENT_DESKTOP"));
  XDeleteProperty(control_, root, Intern("_NET_WORKAREA"));
  XSync(control_, False);
}

TEST_F(WindowTest, TakesAColourArrowAndNoEmptyOne) {
  // Refusals come back as errors after the call has returned, so the count is compared only after
  // the sync below.
  const unsigned long errors = ProtocolErrors();
  // Four pixels for a 2x2 arrow, with opaque, half transparent and clear ones among them by their
  // top byte.
  EXPECT_TRUE(display_->SetArrow({0xff000000, 0x80ffffff, 0, 0xffffffff}, 2, 2));
  EXPECT_FALSE(display_->SetArrow({}, 0, 0));
  for (CursorShown shown : {CursorShown::kArrow, CursorShown::kHidden, CursorShown::kDesktop}) {
    display_->ShowCursor(shown);
  }
  XSync(display_->connection(), False);
  EXPECT_EQ(ProtocolErrors(), errors) << "the server refused a request";
  EXPECT_EQ(Rest(), std::vector<std::string>{});
}

TEST_F(WindowTest, NamesItselfForTheWindowManager) {
  display_->SetTitle("Grafik für Messungen");
  XSync(display_->connection(), False);
  char* name = nullptr;
  ASSERT_NE(XFetchName(control_, display_->window(), &name), 0);
  EXPECT_EQ(std::string(name), "Grafik f\xfcr Messungen");  // WM_NAME in Latin-1
  XFree(name);
  XClassHint hint{};
  ASSERT_NE(XGetClassHint(control_, display_->window(), &hint), 0);
  EXPECT_EQ(std::string(hint.res_name) + "/" + hint.res_class, "grafmess/GRAFMESS");
  XFree(hint.res_name);
  XFree(hint.res_class);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(control_, display_->window(), Intern("_NET_WM_NAME"), 0, 64, False,
                     Intern("UTF8_STRING"), &type, &format, &count, &left, &data);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), count), "Grafik für Messungen");
  XFree(data);
  // The size is the whole scale picked for the screen: a window manager that took it for a
  // program's wish would shrink the window by its frame and halve the picture.
  XSizeHints hints{};
  long supplied = 0;
  ASSERT_NE(XGetWMNormalHints(control_, display_->window(), &hints, &supplied), 0);
  EXPECT_EQ(hints.flags & (USPosition | USSize), USPosition | USSize);
  EXPECT_EQ(std::make_pair(hints.width, hints.height), std::make_pair(320, 240));
}

// A drag source on the control connection, offering `types` and, when asked, `uri_list`.
class DragSource {
 public:
  // The window is never shown; it stands for the source in each message and owns the selection
  // through which the target asks for the list.
  DragSource(Display* display, Window target, std::vector<Atom> types, std::string uri_list)
      : display_(display), target_(target), types_(std::move(types)), list_(std::move(uri_list)) {
    window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, AtomOf("XdndSelection"), window_, CurrentTime);
    // More than three types go in a property, as the protocol has it.
    XChangeProperty(display, window_, AtomOf("XdndTypeList"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(types_.data()),
                    static_cast<int>(types_.size()));
  }
  ~DragSource() { XDestroyWindow(display_, window_); }

  // Each drag message starts with the source's window, so l1 to l4 are data.l[1] to data.l[4].
  void Send(const char* type, long l1, long l2 = 0, long l3 = 0, long l4 = 0) {
    SendClientMessage(display_, target_, AtomOf(type),
                      {static_cast<long>(window_), l1, l2, l3, l4});
  }

  void Enter() {
    long first[3] = {0, 0, 0};
    for (size_t i = 0; i < types_.size() && i < 3; ++i) first[i] = static_cast<long>(types_[i]);
    // The protocol version, 5, is in the top byte; bit 0 says that there are more than three types
    // and the full list is in the property. Four types give 0x05000001.
    Send("XdndEnter", 5L << 24 | (types_.size() > 3 ? 1 : 0), first[0], first[1], first[2]);
  }

  // Answers what the target asks; the answer of type `type` once it came, else None.
  std::optional<XClientMessageEvent> Answer(const char* type) {
    // Looks only at what has come and does not wait, so it has to be called again and again, as
    // EventsUntil does. A request for the data is met on the way; other events are dropped.
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == SelectionRequest) Give(event.xselectionrequest);
      if (event.type == ClientMessage && event.xclient.message_type == AtomOf(type)) {
        return event.xclient;
      }
    }
    return std::nullopt;
  }

 private:
  Atom AtomOf(const char* name) { return XInternAtom(display_, name, False); }

  // The data goes into the requestor's property first and the notice follows, since the requestor
  // reads the property when the notice comes.
  void Give(const XSelectionRequestEvent& request) {
    XChangeProperty(display_, request.requestor, request.property, request.target, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(list_.data()),
                    static_cast<int>(list_.size()));
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = request.property;
    reply.xselection.time = request.time;
    XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
    XFlush(display_);
  }

  Display* display_;
  Window target_;
  Window window_;
  std::vector<Atom> types_;
  std::string list_;
};

// A client on the control connection that asks for the CLIPBOARD as `target`: the text it got,
// or nothing when the owner refused.
class ClipboardReader {
 public:
  explicit ClipboardReader(Display* display) : display_(display) {
    window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  }
  ~ClipboardReader() { XDestroyWindow(display_, window_); }

  void Ask(const char* target) {
    answer_.reset();
    XConvertSelection(display_, AtomOf("CLIPBOARD"), AtomOf(target), AtomOf("GRAFMESS_PASTE"),
                      window_, CurrentTime);
    XFlush(display_);
  }
  // Whether the owner has answered; the answer then in answer().
  bool Answered() {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type != SelectionNotify) continue;
      answer_ = std::string();
      if (event.xselection.property == None) {
        refused_ = true;
        return true;
      }
      refused_ = false;
      Atom type = None;
      int format = 0;
      unsigned long count = 0, left = 0;
      unsigned char* data = nullptr;
      XGetWindowProperty(display_, window_, event.xselection.property, 0, 1 << 16, True,
                         AnyPropertyType, &type, &format, &count, &left, &data);
      if (data != nullptr) {
        if (format == 8) {
          answer_ = std::string(reinterpret_cast<char*>(data), count);
        } else if (format == 32) {
          for (unsigned long i = 0; i < count; ++i) {
            char* name = XGetAtomName(display_, reinterpret_cast<Atom*>(data)[i]);
            *answer_ += std::string(name) + " ";
            XFree(name);
          }
        }
        XFree(data);
      }
      return true;
    }
    return false;
  }
  const std::optional<std::string>& answer() const { return answer_; }
  bool refused() const { return refused_; }

 private:
  Atom AtomOf(const char* name) { return XInternAtom(display_, name, False); }

  Display* display_;
  Window window_;
  std::optional<std::string> answer_;
  bool refused_ = false;
};

using ClipboardTest = X11DisplayTest;

// The window owns the CLIPBOARD with the text and hands it out as UTF-8 or plain text, and
// says which it offers; a kind it does not offer is refused.
TEST_F(ClipboardTest, TheTextGoesToWhoeverAsksForItAsText) {
  const std::string table = "1\t5\t50\n2\t-1.5\t.25\n";
  ASSERT_TRUE(display_->SetClipboard(table));
  ClipboardReader reader(control_);
  struct Case {
    const char* target;
    std::optional<std::string> answer;
  } const cases[] = {
      {"UTF8_STRING", table},
      {"STRING", table},
      {"TARGETS", "TARGETS UTF8_STRING STRING "},
      {"image/png", std::nullopt},
  };
  for (const Case& c : cases) {
    reader.Ask(c.target);
    EXPECT_EQ(EventsUntil([&] { return reader.Answered(); }), std::vector<std::string>{});
    ASSERT_TRUE(reader.answer().has_value()) << c.target << ": no answer";
    EXPECT_EQ(reader.refused(), !c.answer.has_value()) << c.target;
    if (c.answer) {
      EXPECT_EQ(*reader.answer(), *c.answer) << c.target;
    }
  }
}

using DropTest = X11DisplayTest;

TEST_F(DropTest, EachLocalFileOfADroppedListIsADrop) {
  const auto [left, top] = WindowOrigin();
  // text/uri-list is the fourth type, so it is only in the source's list.
  DragSource source(
      control_, display_->window(),
      {Intern("text/plain"), Intern("UTF8_STRING"), Intern("STRING"), Intern("text/uri-list")},
      "file:///tmp/chart%20one.pcx\r\nhttp://example.org/web.pcx\r\n"
      "file:///tmp/100%25.pcx\r\n");
  source.Enter();
  // The pointer's place on the screen is packed into one value, x in the upper 16 bits and y in
  // the lower.
  source.Send("XdndPosition", 0, (left + 10L) << 16 | (top + 10L), CurrentTime,
              static_cast<long>(Intern("XdndActionCopy")));
  std::optional<XClientMessageEvent> status;
  // The lambda keeps the answer it waits for, so it can be checked afterwards. Hovering alone must
  // give the window's user no event.
  EXPECT_EQ(EventsUntil([&] { return (status = source.Answer("XdndStatus")).has_value(); }),
            std::vector<std::string>{});
  ASSERT_TRUE(status);
  EXPECT_EQ(status->data.l[1] & 1, 1) << "the drop is accepted";
  EXPECT_EQ(static_cast<Atom>(status->data.l[4]), Intern("XdndActionCopy"));
  source.Send("XdndDrop", 0, CurrentTime);
  std::optional<XClientMessageEvent> finished;
  EXPECT_EQ(EventsUntil([&] { return (finished = source.Answer("XdndFinished")).has_value(); }),
            (std::vector<std::string>{"drop /tmp/chart one.pcx", "drop /tmp/100%.pcx"}));
  ASSERT_TRUE(finished);
  EXPECT_EQ(finished->data.l[1] & 1, 1);
  EXPECT_EQ(static_cast<Atom>(finished->data.l[2]), Intern("XdndActionCopy"));
}

TEST_F(DropTest, ADragOfNoFilesIsRefused) {
  DragSource source(control_, display_->window(), {Intern("text/plain")}, "some text");
  source.Enter();
  source.Send("XdndPosition", 0, 0, CurrentTime, static_cast<long>(Intern("XdndActionCopy")));
  std::optional<XClientMessageEvent> status;
  EventsUntil([&] { return (status = source.Answer("XdndStatus")).has_value(); });
  ASSERT_TRUE(status);
  EXPECT_EQ(status->data.l[1] & 1, 0);
  // Dropped all the same after the refusal: the target must still answer, with bit 0 clear, so the
  // source is not left waiting.
  source.Send("XdndDrop", 0, CurrentTime);
  std::optional<XClientMessageEvent> finished;
  EXPECT_EQ(EventsUntil([&] { return (finished = source.Answer("XdndFinished")).has_value(); }),
            std::vector<std::string>{});
  ASSERT_TRUE(finished);
  EXPECT_EQ(finished->data.l[1] & 1, 0);
}

// Ctrl+C in the terminal, or a kill, while the window is open ends the session as the close
// button does; a signal the process already handles is left to its handler.
TEST_F(X11DisplayTest, AnInterruptClosesTheWindowAndTheHandlersComeBackAfter) {
  const auto handler = [](int signal) {
    struct sigaction now {};
    sigaction(signal, nullptr, &now);
    return now.sa_handler;
  };
  raise(SIGTERM);
  EXPECT_EQ(Next(), "close");
  EXPECT_EQ(Next(), "close") << "the window opened again";
  display_.reset();
  EXPECT_EQ(handler(SIGTERM), SIG_DFL);
  EXPECT_EQ(handler(SIGINT), SIG_DFL);

  signal(SIGINT, SIG_IGN);
  OpenWindow(server_->name());
  raise(SIGINT);
  EXPECT_EQ(Rest(), std::vector<std::string>{});
  display_.reset();
  EXPECT_EQ(handler(SIGINT), SIG_IGN);
  signal(SIGINT, SIG_DFL);
}

TEST(X11DisplayOpen, WithoutADisplayTellsWhich) {
  const char* before = std::getenv("DISPLAY");
  // Copied, because setenv may change the memory that getenv's pointer leads to.
  const std::string saved = before != nullptr ? before : "";
  std::string error;
  setenv("DISPLAY", ":4711", 1);
  EXPECT_EQ(X11Display::Open(error), nullptr);
  EXPECT_EQ(error, "cannot connect to the X display :4711");
  unsetenv("DISPLAY");
  EXPECT_EQ(X11Display::Open(error), nullptr);
  EXPECT_EQ(error, "cannot connect to the X display: DISPLAY is not set");
  if (before != nullptr) setenv("DISPLAY", saved.c_str(), 1);
}

TEST(X11DisplayLost, AServerThatGoesAwaySaysSoAndNothingElseHappens) {
  if (!VirtualXServer::Installed()) GTEST_SKIP() << "no Xvfb to run the window under";
  VirtualXServer server;
  ASSERT_FALSE(server.name().empty());
  setenv("DISPLAY", server.name().c_str(), 1);
  std::string error;
  std::unique_ptr<X11Display> display = X11Display::Open(error);
  ASSERT_NE(display, nullptr) << error;
  ASSERT_TRUE(display->Create("GRAFMESS", 64, 48, false, error)) << error;
  // Shown, under the pointer that stands in the new server's middle.
  std::optional<WindowEvent> shown;
  while ((shown = display->NextEvent(5000)) && Describe(*shown) != "exposed") {
  }
  ASSERT_TRUE(shown);
  while (display->NextEvent(100)) {
  }
  server.Stop();
  const std::optional<WindowEvent> event = display->NextEvent(5000);
  ASSERT_TRUE(event);
  EXPECT_EQ(Describe(*event),
            "lost the connection to the X display " + server.name() + " was lost");
  // Whatever the window is asked after it stays a no-op.
  const hw::Frame frame{1, 1, {0xffffff}};
  display->Present({WindowLayer{&frame, true, {0, 0, 1, 1}}});
  display->SetTitle("gone");
  display->DiscardKeys();
  EXPECT_EQ(Describe(*display->NextEvent(0)), Describe(*event));
}

}  // namespace
}  // namespace front::x11
