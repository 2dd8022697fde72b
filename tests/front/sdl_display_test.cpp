// The SDL window system module, driven through SDL's dummy video driver: a real window without
// a display, with SDL's events pushed into its queue as a person's would arrive, read back as
// the window events the host gets.
#ifdef GRAFMESS_WINDOW
#include "front/sdl/sdl_display.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "support/scoped_env.h"

namespace front {
namespace {

// The fields left at zero matter: no repeat, and no modifier in keysym.mod, so a test that wants
// NumLock on has to set it in SDL's own modifier state.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode code) {
  SDL_Event event{};
  event.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = code;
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

class SdlDisplayTest : public testing::Test {
 protected:
  // A skip here also keeps the test body from running, so the bodies use display_ without checking
  // it.
  void SetUp() override {
    std::string error;
    display_ = OpenSdlDisplay(error);
    if (!display_ || !display_->Create("test", 640, 480, false, error)) {
      GTEST_SKIP() << "SDL's dummy video driver cannot open a window here: " << error;
    }
    // SDL keeps one modifier state for the whole process, and the keypad cases need NumLock off.
    SDL_SetModState(KMOD_NONE);
    // Pumping first brings in what opening the window caused, so that the flush removes it too.
    // DiscardingKeysKeepsTheMouse reads the queue directly and counts on finding only its own
    // events there.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  // The window event SDL's `sdl` turns into, if any; the window's own events that SDL queues
  // meanwhile (shown, focus) give none and are passed over.
  std::optional<WindowEvent> Through(SDL_Event sdl) {
    EXPECT_EQ(SDL_PushEvent(&sdl), 1) << SDL_GetError();
    std::optional<WindowEvent> event;
    // Stops at the first event that translates and leaves any behind it queued. An event that
    // gives nothing must still come off the queue in NextEvent, or this would not end.
    while (!event && SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) {
      event = display_->NextEvent(0);
    }
    return event;
  }
  // ASSERT needs a void function, so a missing event is reported by EXPECT_TRUE and kOther is
  // returned. A case that expects kOther therefore still fails when no key event came.
  WindowKey KeyOf(SDL_Keycode code) {
    const auto event = Through(KeyEvent(SDL_KEYDOWN, code));
    EXPECT_TRUE(event && event->type == WindowEvent::Type::kKeyDown) << SDL_GetKeyName(code);
    return event ? event->key : WindowKey::kOther;
  }

  // Declared before display_, so it is set before SetUp opens SDL and restored only after the
  // display is destroyed.
  test::ScopedEnv driver_{"SDL_VIDEODRIVER", "dummy"};  // never a real window
  std::unique_ptr<WindowDisplay> display_;
};

struct KeyCase {
  SDL_Keycode code;
  WindowKey key;
};

TEST_F(SdlDisplayTest, KeysBecomeTheWindowKeysTheyAre) {
  const KeyCase cases[] = {
      {SDLK_UP, WindowKey::kUp},
      {SDLK_DOWN, WindowKey::kDown},
      {SDLK_LEFT, WindowKey::kLeft},
      {SDLK_RIGHT, WindowKey::kRight},
      {SDLK_HOME, WindowKey::kHome},
      {SDLK_END, WindowKey::kEnd},
      {SDLK_PAGEUP, WindowKey::kPgUp},
      {SDLK_PAGEDOWN, WindowKey::kPgDn},
      {SDLK_INSERT, WindowKey::kIns},
      {SDLK_DELETE, WindowKey::kDel},
      {SDLK_F1, WindowKey::kF1},
      {SDLK_F10, WindowKey::kF10},
      {SDLK_F12, WindowKey::kF12},
      {SDLK_RETURN, WindowKey::kEnter},
      {SDLK_KP_ENTER, WindowKey::kEnter},
      {SDLK_ESCAPE, WindowKey::kEsc},
      {SDLK_BACKSPACE, WindowKey::kBackspace},
      {SDLK_TAB, WindowKey::kTab},
      {SDLK_LALT, WindowKey::kLeftAlt},
      // The right Alt is AltGr on German keyboards: never Alt.
      {SDLK_RALT, WindowKey::kOther},
      {SDLK_LSHIFT, WindowKey::kOther},
      // With NumLock off the keypad is the cursor keys.
      {SDLK_KP_8, WindowKey::kUp},
      {SDLK_KP_2, WindowKey::kDown},
      {SDLK_KP_4, WindowKey::kLeft},
      {SDLK_KP_6, WindowKey::kRight},
      {SDLK_KP_7, WindowKey::kHome},
      {SDLK_KP_1, WindowKey::kEnd},
      {SDLK_KP_9, WindowKey::kPgUp},
      {SDLK_KP_3, WindowKey::kPgDn},
      {SDLK_KP_0, WindowKey::kIns},
      {SDLK_KP_PERIOD, WindowKey::kDel},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(KeyOf(c.code), c.key) << SDL_GetKeyName(c.code);
}

TEST_F(SdlDisplayTest, WithNumLockOnTheKeypadIsNoCursorKey) {
  // The event pushed by KeyOf carries no modifier, so the translation has to look at this state;
  // with it clear the same key gives kUp.
  SDL_SetModState(KMOD_NUM);
  EXPECT_EQ(KeyOf(SDLK_KP_8), WindowKey::kOther);
}

TEST_F(SdlDisplayTest, ALetterKeyCarriesItsLetterAndItsRepeat) {
  SDL_Event held = KeyEvent(SDL_KEYDOWN, SDLK_d);
  held.key.repeat = 1;
  const auto event = Through(held);
  ASSERT_TRUE(event);
  EXPECT_EQ(event->key, WindowKey::kLetterOrDigit);
  EXPECT_EQ(event->character, 'd');
  EXPECT_TRUE(event->repeat);
  // The release must come through as well: the host holds Alt down until it sees this event.
  const auto up = Through(KeyEvent(SDL_KEYUP, SDLK_LALT));
  ASSERT_TRUE(up);
  EXPECT_EQ(up->type, WindowEvent::Type::kKeyUp);
  EXPECT_EQ(up->key, WindowKey::kLeftAlt);
}

TEST_F(SdlDisplayTest, TextArrivesAsTyped) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The two letters take four bytes in UTF-8 and a fifth for the terminator, well within SDL's
  // fixed text buffer.
  SDL_strlcpy(text.text.text, "äß", sizeof text.text.text);
  const auto event = Through(text);
  ASSERT_TRUE(event);
  EXPECT_EQ(event->type, WindowEvent::Type::kText);
  // Still UTF-8 here; the change to code page 437 is the host's work.
  EXPECT_EQ(event->text, "äß");
}

TEST_F(SdlDisplayTest, ButtonsAreLeftRightAndAnyOther) {
  struct ButtonCase {
    Uint8 sdl;
    int button;
  };
  // SDL numbers left 1, middle 2 and right 3, so subtracting one is not enough: right would become
  // 2 and middle 1, where the host expects 1 and 2.
  for (const ButtonCase c : {ButtonCase{SDL_BUTTON_LEFT, 0}, ButtonCase{SDL_BUTTON_RIGHT, 1},
                             ButtonCase{SDL_BUTTON_MIDDLE, 2}}) {
    const auto event = Through(ButtonEvent(SDL_MOUSEBUTTONDOWN, c.sdl, 30, 40));
    ASSERT_TRUE(event);
    EXPECT_EQ(event->type, WindowEvent::Type::kButton);
    EXPECT_EQ(event->button, c.button);
    EXPECT_TRUE(event->down);
    EXPECT_EQ(event->x, 30);
    EXPECT_EQ(event->y, 40);
  }
  const auto up = Through(ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 2));
  ASSERT_TRUE(up);
  EXPECT_FALSE(up->down);
}

TEST_F(SdlDisplayTest, QuitAndTheCloseButtonCloseTheWindow) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  // Through takes its event by value because SDL_PushEvent wants a pointer to a non-const one, and
  // these are const.
  for (const SDL_Event& sdl : {quit, close}) {
    const auto event = Through(sdl);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->type, WindowEvent::Type::kClose);
  }
}

TEST_F(SdlDisplayTest, DiscardingKeysKeepsTheMouse) {
  SDL_Event down = KeyEvent(SDL_KEYDOWN, SDLK_a);
  SDL_Event button = ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6);
  // Both events are pushed directly because Through would read the key back before DiscardKeys
  // could drop it.
  ASSERT_EQ(SDL_PushEvent(&down), 1);
  ASSERT_EQ(SDL_PushEvent(&button), 1);
  display_->DiscardKeys();
  const auto event = display_->NextEvent(0);
  ASSERT_TRUE(event);
  EXPECT_EQ(event->type, WindowEvent::Type::kButton);
  // Nothing follows the button, so the key was dropped and not merely put behind it.
  EXPECT_FALSE(display_->NextEvent(0));
}

}  // namespace
// The table goes on SDL's clipboard as the text it is.
TEST_F(SdlDisplayTest, TheClipboardHoldsTheTextGiven) {
  ASSERT_TRUE(display_->SetClipboard("1\t5\t50\n2\t-1.5\t.25\n")) << SDL_GetError();
  // SDL hands back an allocated copy that the caller frees with SDL_free. The comparison is an
  // EXPECT so that a mismatch still reaches that call.
  char* text = SDL_GetClipboardText();
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "1\t5\t50\n2\t-1.5\t.25\n");
  SDL_free(text);
}

}  // namespace front
#endif
