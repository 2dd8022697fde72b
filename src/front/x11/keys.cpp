/*
 * Turns X key presses and releases into window events. A press gives a key-down, followed by a
 * text event if it typed something; a release gives a key-up. What each press was reported as is
 * kept in held_ under its keycode, so that the release names the same key even if the modifiers
 * have changed since. Text passes through a compose state, which joins dead keys with what follows
 * and is created only once such a key is typed.
 */
#include "front/x11/keys.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <string>

namespace front::x11 {
namespace {

// With NumLock off the keypad's keys come as their KP_ cursor forms.
std::optional<WindowKey> NamedKey(KeySym keysym) {
  // The keysym is the typed one, so NumLock counts: keypad 7 is XK_KP_Home with it off and gives
  // kHome, but XK_KP_7 with it on, which matches nothing here and goes on to give text.
  switch (keysym) {
    case XK_Return:
    case XK_KP_Enter:
      return WindowKey::kEnter;
    case XK_Escape:
      return WindowKey::kEsc;
    case XK_BackSpace:
      return WindowKey::kBackspace;
    case XK_Tab:
    case XK_ISO_Left_Tab:  // Shift+Tab
      return WindowKey::kTab;
    case XK_Up:
    case XK_KP_Up:
      return WindowKey::kUp;
    case XK_Down:
    case XK_KP_Down:
      return WindowKey::kDown;
    case XK_Left:
    case XK_KP_Left:
      return WindowKey::kLeft;
    case XK_Right:
    case XK_KP_Right:
      return WindowKey::kRight;
    case XK_Home:
    case XK_KP_Home:
      return WindowKey::kHome;
    case XK_End:
    case XK_KP_End:
      return WindowKey::kEnd;
    case XK_Prior:
    case XK_KP_Prior:
      return WindowKey::kPgUp;
    case XK_Next:
    case XK_KP_Next:
      return WindowKey::kPgDn;
    case XK_Insert:
    case XK_KP_Insert:
      return WindowKey::kIns;
    case XK_Delete:
    case XK_KP_Delete:
      return WindowKey::kDel;
    case XK_Alt_L:
      return WindowKey::kLeftAlt;
    default:
      break;
  }
  if (keysym >= XK_F1 && keysym <= XK_F12) {
    // Needs kF1 to kF12 to be consecutive in WindowKey, as the keysyms are: XK_F5 lies 4 above
    // XK_F1 and becomes kF1 + 4.
    return static_cast<WindowKey>(static_cast<int>(WindowKey::kF1) +
                                  static_cast<int>(keysym - XK_F1));
  }
  return std::nullopt;
}

bool StartsCompose(KeySym keysym) {
  return keysym == XK_Multi_key ||
         (keysym >= XK_dead_grave && keysym <= XK_dead_longsolidusoverlay);
}

// The printable text of a keysym: nothing for Enter, Tab, Esc and the other control keys.
std::string PrintableText(KeySym keysym) {
  char utf8[8] = {};
  // The count includes the closing NUL, so 1 or less means no text; é gives 3.
  if (xkb_keysym_to_utf8(static_cast<xkb_keysym_t>(keysym), utf8, sizeof utf8) <= 1) return {};
  const auto first = static_cast<unsigned char>(utf8[0]);
  if (first < 0x20 || first == 0x7f) return {};
  // U+0080 to U+009F, the C1 controls.
  if (first == 0xc2 && static_cast<unsigned char>(utf8[1]) < 0xa0) return {};
  return utf8;
}

// The usual order of precedence for the character locale, with an empty variable counting as
// unset. Reading the environment spares the process a call to setlocale.
const char* Locale() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

}  // namespace

// All three are null if no compose key was typed; the unref functions accept that.
KeyReader::~KeyReader() {
  xkb_compose_state_unref(compose_);
  xkb_compose_table_unref(table_);
  xkb_context_unref(context_);
}

// The letter or digit is that of the key's first level: Shift, AltGr or Caps Lock do not
// change which key it is.
WindowKey KeyReader::KeyOf(XKeyEvent& event, KeySym typed, char& character) const {
  // Level 0 of the group in force, so the layout still counts but the modifiers don't: Shift+5 on
  // a US layout types a percent sign, yet the base is XK_5 and the character '5'.
  const auto base = XkbKeycodeToKeysym(display_, static_cast<KeyCode>(event.keycode),
                                       static_cast<int>(XkbGroupForCoreState(event.state)), 0);
  if (const auto named = NamedKey(typed)) return *named;
  if (base == XK_Alt_L) return WindowKey::kLeftAlt;  // with Shift it may type Meta_L
  if ((base >= XK_a && base <= XK_z) || (base >= XK_0 && base <= XK_9)) {
    character = static_cast<char>(base);
    return WindowKey::kLetterOrDigit;
  }
  if (base >= XK_A && base <= XK_Z) {
    character = static_cast<char>(base - XK_A + 'a');
    return WindowKey::kLetterOrDigit;
  }
  return WindowKey::kOther;
}

void KeyReader::Pressed(XKeyEvent& event, std::deque<WindowEvent>& out) {
  char latin1[8] = {};
  KeySym typed = NoSymbol;
  const int length = XLookupString(&event, latin1, sizeof latin1, &typed, nullptr);
  WindowEvent down;
  down.type = WindowEvent::Type::kKeyDown;
  down.key = KeyOf(event, typed, down.character);
  // X keycodes run from 8 to 255, so the mask alters none of them.
  std::optional<Held>& held = held_[event.keycode & 0xff];
  // Must be read before the entry is overwritten below: a key pressed again with no release
  // between is a repeat.
  down.repeat = held.has_value();
  down.shift = (event.state & ShiftMask) != 0;
  held = Held{down.key, down.character};
  out.push_back(down);
  // Control with a letter types a control character, which is no text.
  const bool control = length == 1 && (static_cast<unsigned char>(latin1[0]) < 0x20 ||
                                       static_cast<unsigned char>(latin1[0]) == 0x7f);
  // Ctrl+C yields byte 3 from XLookupString while its keysym is still c, which would print as "c";
  // hence the empty text. The keysym is fed on regardless, so that a sequence under way sees the
  // press.
  std::string text = Composed(typed, control ? std::string() : PrintableText(typed));
  if (text.empty()) return;
  WindowEvent typed_text;
  typed_text.type = WindowEvent::Type::kText;
  typed_text.text = std::move(text);
  out.push_back(std::move(typed_text));
}

// The compose table is read at the first dead key, so a start that types none reads none.
bool KeyReader::StartCompose() {
  if (compose_ != nullptr) return true;
  // A failure is remembered, so later dead keys don't search for the table again.
  if (compose_failed_) return false;
  context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (context_ != nullptr) {
    table_ = xkb_compose_table_new_from_locale(context_, Locale(), XKB_COMPOSE_COMPILE_NO_FLAGS);
  }
  // A failure at any step leaves compose_ null, which is the one thing tested next.
  if (table_ != nullptr) compose_ = xkb_compose_state_new(table_, XKB_COMPOSE_STATE_NO_FLAGS);
  compose_failed_ = compose_ == nullptr;
  return !compose_failed_;
}

std::string KeyReader::Composed(KeySym typed, std::string text) {
  // Until a dead key or Multi_key loads the table, text passes unchanged; from then on each press
  // is fed to the state.
  if (compose_ == nullptr && !(StartsCompose(typed) && StartCompose())) return text;
  if (xkb_compose_state_feed(compose_, static_cast<xkb_keysym_t>(typed)) ==
      XKB_COMPOSE_FEED_IGNORED) {
    return text;  // a modifier, which neither adds to a sequence nor ends it
  }
  // A dead acute gives COMPOSING and no text; e after it gives COMPOSED, and "é" replaces the "e".
  // A key that fits no sequence gives CANCELLED, and its own text is dropped with the sequence.
  switch (xkb_compose_state_get_status(compose_)) {
    case XKB_COMPOSE_COMPOSING:
      return {};
    case XKB_COMPOSE_COMPOSED: {
      char utf8[64] = {};
      xkb_compose_state_get_utf8(compose_, utf8, sizeof utf8);
      xkb_compose_state_reset(compose_);
      // An empty result has 0 as its first byte, so this test covers it along with the control
      // characters.
      const auto first = static_cast<unsigned char>(utf8[0]);
      return first < 0x20 || first == 0x7f ? std::string() : std::string(utf8);
    }
    case XKB_COMPOSE_CANCELLED:
      xkb_compose_state_reset(compose_);
      return {};
    case XKB_COMPOSE_NOTHING:
    default:
      return text;
  }
}

void KeyReader::Released(XKeyEvent& event, std::deque<WindowEvent>& out) {
  std::optional<Held>& held = held_[event.keycode & 0xff];
  WindowEvent up;
  up.type = WindowEvent::Type::kKeyUp;
  // Keypad 7 pressed as kHome is released as kHome, even if NumLock was switched on in between.
  if (held) {
    up.key = held->key;
    up.character = held->character;
  } else {
    // No press was recorded, so the key is worked out from the release itself.
    KeySym typed = NoSymbol;
    XLookupString(&event, nullptr, 0, &typed, nullptr);
    up.key = KeyOf(event, typed, up.character);
  }
  held.reset();
  out.push_back(up);
}

// Records the key as held without reporting it: a further press then counts as a repeat, and its
// release is still reported. Nothing reaches the compose state.
void KeyReader::Dropped(XKeyEvent& event) {
  KeySym typed = NoSymbol;
  XLookupString(&event, nullptr, 0, &typed, nullptr);
  // The character starts at 0 because KeyOf sets it only for a letter or digit.
  Held held{WindowKey::kOther, 0};
  held.key = KeyOf(event, typed, held.character);
  held_[event.keycode & 0xff] = held;
}

// Forgets a half-typed sequence but keeps the loaded table.
void KeyReader::EndSequence() {
  if (compose_ != nullptr) xkb_compose_state_reset(compose_);
}

// Gives a key-up for each key in the table, including those recorded by Dropped, and empties it,
// so the next press of any of them is not a repeat.
void KeyReader::ReleaseAll(std::deque<WindowEvent>& out) {
  for (std::optional<Held>& held : held_) {
    if (!held) continue;
    WindowEvent up;
    up.type = WindowEvent::Type::kKeyUp;
    up.key = held->key;
    up.character = held->character;
    out.push_back(up);
    held.reset();
  }
}

}  // namespace front::x11
