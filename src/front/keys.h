// The keys a script can name, and the BIOS keystrokes they stand for. The script reader and the
// window's recorder share this table, so every key the window delivers can be written back as
// a script line that the reader turns into the same keystroke.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace front {

// A keystroke as the BIOS stores it, and whether Alt goes down with it (Alt+X).
struct BiosKey {
  uint8_t ascii = 0;
  uint8_t scan = 0;
  bool alt = false;
  bool operator==(const BiosKey&) const = default;
};

// The keystroke of a script key name: one UTF-8 character ("ä", " "), a key name (Enter, Esc,
// Tab, Backspace, the arrows, Home, End, PgUp, PgDn, Ins, Del, F1..F10; any case) or Alt+X with
// X a letter or digit. Nothing for names no script can use.
std::optional<BiosKey> KeyFromName(std::string_view name);

// The keystroke of one character given as a code point: printable code page 437 characters
// only, with the scan code of their key on a German keyboard for the umlauts and ß.
std::optional<BiosKey> KeyFromCharacter(char32_t code_point);

// The script name of a keystroke (the inverse of KeyFromName); "" for none.
std::string NameOfKey(const BiosKey& key);

// The keystroke of a key the window tells apart by what it is, the one its script name stands
// for; nothing for the keys no script names (F11, F12, the keys that arrive as text).
enum class WindowKey;
std::optional<BiosKey> KeyOfWindowKey(WindowKey key);

// Alt with a letter or digit (code page 437 byte 'a'..'z', 'A'..'Z', '0'..'9').
std::optional<BiosKey> AltKey(char letter_or_digit);

}  // namespace front
