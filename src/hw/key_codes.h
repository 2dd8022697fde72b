// The codes of a keystroke as the BIOS keyboard buffer holds it: the character code and the scan
// code of the key. Every part of the system that names a key takes its codes from here.
#pragma once
#include <cstdint>

namespace hw {

// Character codes of the keys that type a control character.
namespace ascii {
inline constexpr uint8_t kBackspace = 0x08, kTab = 0x09, kEnter = 0x0D, kEscape = 0x1B;
}  // namespace ascii

// Scan codes of the keys a script or the window can deliver.
namespace scan {
inline constexpr uint8_t kEscape = 0x01, kBackspace = 0x0E, kTab = 0x0F, kEnter = 0x1C,
                         kSpace = 0x39, kF1 = 0x3B, kF10 = 0x44, kHome = 0x47, kUp = 0x48,
                         kPageUp = 0x49, kLeft = 0x4B, kRight = 0x4D, kEnd = 0x4F, kDown = 0x50,
                         kPageDown = 0x51, kInsert = 0x52, kDelete = 0x53;
// Where a German keyboard has the umlauts and ß: ü on the US [, ö on ;, ä on ', ß on -.
inline constexpr uint8_t kUmlautU = 0x1A, kUmlautO = 0x27, kUmlautA = 0x28, kSharpS = 0x0C;
// Alt with the digits 1..9, 0 gives 78h..81h; Alt with a letter gives the letter's scan code.
inline constexpr uint8_t kAltDigit1 = 0x78;
// The scan code of the key that types `c` on a US keyboard, with or without Shift: letters,
// digits, punctuation and the space bar (0 when no key types it).
uint8_t OfCharacter(char c);
}  // namespace scan

}  // namespace hw
