// The codes the program's input hands over: keys as gfx::InKey returns them, key codes as the
// editors pass them on, the mouse driver's button bits, and the states a menu call goes through.
#pragma once
#include <cstdint>
#include <string>

#include "hw/key_codes.h"

namespace ui {

// ---- Keys ----
// Keys as InKey returns them: a character, or a zero character and the scan code of an extended
// key. The codes themselves are the BIOS's (hw/key_codes.h).
inline std::string CharacterKey(uint8_t ascii) {
  return std::string(1, static_cast<char>(ascii));
}
inline std::string ExtendedKey(uint8_t scan) {
  return std::string{'\0', static_cast<char>(scan)};
}

// Key codes: 0 none, 1..255 characters, minus the scan code for extended keys.
inline constexpr int kKeyBackspace = hw::ascii::kBackspace;
inline constexpr int kKeyEnter = hw::ascii::kEnter;
inline constexpr int kKeyEscape = hw::ascii::kEscape;
inline constexpr int kKeyHome = -hw::scan::kHome;
inline constexpr int kKeyUp = -hw::scan::kUp;
inline constexpr int kKeyLeft = -hw::scan::kLeft;
inline constexpr int kKeyRight = -hw::scan::kRight;
inline constexpr int kKeyEnd = -hw::scan::kEnd;
inline constexpr int kKeyDown = -hw::scan::kDown;
inline constexpr int kKeyInsert = -hw::scan::kInsert;
inline constexpr int kKeyDelete = -hw::scan::kDelete;

// ---- Mouse ----
// The button bits of the mouse driver's status word.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;

// ---- Menu calls ----
// The state argument of the menu bar (PULLDNMS) and the selection list (VERTMENU).
inline constexpr int kMenuModal = 0;   // one call that returns with a choice
inline constexpr int kMenuOpen = 1;    // save the background, draw, go on polling
inline constexpr int kMenuRedraw = 2;  // draw again over the saved background, go on polling
inline constexpr int kMenuPoll = 3;    // one look at keyboard and mouse
inline constexpr int kMenuChosen = 4;  // the call returned a choice (Enter or Escape in key)
inline constexpr int kMenuClose = 5;   // put the background back

}  // namespace ui
