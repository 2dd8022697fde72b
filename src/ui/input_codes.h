// The codes the program's input hands over: keys as gfx::InKey returns them, key codes as the
// editors pass them on, the mouse driver's button bits, and the states a menu call goes through.
#pragma once
#include <string>

namespace ui {

// ---- Keys ----
// Characters as InKey returns them.
inline constexpr char kEnterChar = '\r';
inline constexpr char kEscapeChar = '\x1b';
// Scan codes of the extended keys, which InKey returns after a zero character.
inline constexpr int kHomeScan = 71, kUpScan = 72, kPgUpScan = 73, kLeftScan = 75, kRightScan = 77,
                     kEndScan = 79, kDownScan = 80, kPgDnScan = 81, kInsertScan = 82,
                     kDeleteScan = 83;

inline std::string CharacterKey(char c) {
  return std::string(1, c);
}
inline std::string ExtendedKey(int scan) {
  return std::string{'\0', static_cast<char>(scan)};
}

// Key codes: 0 none, 1..255 characters, minus the scan code for extended keys.
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyEnter = kEnterChar;
inline constexpr int kKeyEscape = kEscapeChar;
inline constexpr int kKeyHome = -kHomeScan;
inline constexpr int kKeyUp = -kUpScan;
inline constexpr int kKeyLeft = -kLeftScan;
inline constexpr int kKeyRight = -kRightScan;
inline constexpr int kKeyEnd = -kEndScan;
inline constexpr int kKeyDown = -kDownScan;
inline constexpr int kKeyInsert = -kInsertScan;
inline constexpr int kKeyDelete = -kDeleteScan;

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
