/*
 * Translates between script key names, characters, window keys and BIOS keystrokes. One table of
 * named keys serves both directions: KeyFromName and KeyOfWindowKey search it for a keystroke,
 * NameOfKey for a name. Keys outside the table go through KeyFromCharacter or AltKey, and
 * NameOfKey calls those same two to find a name that reads back.
 */
#include "front/keys.h"

#include <array>
#include <cctype>

#include "front/window_display.h"
#include "hw/cp437.h"
#include "hw/key_codes.h"

namespace front {
namespace {

struct NamedKey {
  std::string_view name;
  BiosKey key;
  WindowKey window;
};

using W = WindowKey;
namespace scan = hw::scan;
namespace ascii = hw::ascii;
// The size must match the rows: a larger one would add entries with an empty name, which
// KeyFromName would then find for an empty string.
constexpr std::array<NamedKey, 24> kNamedKeys{{
    {"Enter", {ascii::kEnter, scan::kEnter}, W::kEnter},
    {"Esc", {ascii::kEscape, scan::kEscape}, W::kEsc},
    {"Tab", {ascii::kTab, scan::kTab}, W::kTab},
    {"Backspace", {ascii::kBackspace, scan::kBackspace}, W::kBackspace},
    {"Up", {0, scan::kUp}, W::kUp},
    {"Down", {0, scan::kDown}, W::kDown},
    {"Left", {0, scan::kLeft}, W::kLeft},
    {"Right", {0, scan::kRight}, W::kRight},
    {"Home", {0, scan::kHome}, W::kHome},
    {"End", {0, scan::kEnd}, W::kEnd},
    {"PgUp", {0, scan::kPageUp}, W::kPgUp},
    {"PgDn", {0, scan::kPageDown}, W::kPgDn},
    {"Ins", {0, scan::kInsert}, W::kIns},
    {"Del", {0, scan::kDelete}, W::kDel},
    {"F1", {0, scan::kF1}, W::kF1},
    {"F2", {0, scan::kF1 + 1}, W::kF2},
    {"F3", {0, scan::kF1 + 2}, W::kF3},
    {"F4", {0, scan::kF1 + 3}, W::kF4},
    {"F5", {0, scan::kF1 + 4}, W::kF5},
    {"F6", {0, scan::kF1 + 5}, W::kF6},
    {"F7", {0, scan::kF1 + 6}, W::kF7},
    {"F8", {0, scan::kF1 + 7}, W::kF8},
    {"F9", {0, scan::kF1 + 8}, W::kF9},
    {"F10", {0, scan::kF10}, W::kF10},
}};

// Gives 0 for a character without a key of its own here, so é gets its code page byte with scan
// code 0.
uint8_t GermanScan(char32_t c) {
  switch (c) {
    case U'ü':
    case U'Ü':
      return scan::kUmlautU;
    case U'ö':
    case U'Ö':
      return scan::kUmlautO;
    case U'ä':
    case U'Ä':
      return scan::kUmlautA;
    case U'ß':
      return scan::kSharpS;
    default:
      return 0;
  }
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts matter because tolower is undefined for negative values, which a plain char
    // holding a UTF-8 byte can have.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

std::optional<BiosKey> KeyFromCharacter(char32_t code_point) {
  if (code_point >= 0x20 && code_point < 0x7F) {
    const auto c = static_cast<uint8_t>(code_point);
    return BiosKey{c, hw::scan::OfCharacter(static_cast<char>(c))};
  }
  const int byte = hw::UnicodeToCp437(code_point);
  // Control codes and the house symbol have no key of their own.
  if (byte < 0x80 || byte > 0xFE) return std::nullopt;
  return BiosKey{static_cast<uint8_t>(byte), GermanScan(code_point)};
}

std::optional<BiosKey> AltKey(char letter_or_digit) {
  const auto c = static_cast<unsigned char>(letter_or_digit);
  if (std::isdigit(c)) {
    // The digit row runs from 1 to 9 and then 0, so '1' gives offset 0, '9' gives 8 and '0' gives
    // 9.
    const int digit = c == '0' ? 9 : c - '1';
    return BiosKey{0, static_cast<uint8_t>(hw::scan::kAltDigit1 + digit), true};
  }
  if (std::isalpha(c))
    return BiosKey{0, hw::scan::OfCharacter(static_cast<char>(std::tolower(c))), true};
  return std::nullopt;
}

std::optional<BiosKey> KeyFromName(std::string_view name) {
  size_t pos = 0;
  const char32_t first = hw::NextUtf8(name, pos);
  // Only a name used up by a single character counts here: "ä" is two bytes and leaves `pos` at 2,
  // its size, while "Up" stops at 1 and goes on to the table. U+FFFD, the replacement character,
  // is turned away.
  if (!name.empty() && pos == name.size() && first != 0xFFFD) return KeyFromCharacter(first);
  for (const NamedKey& named : kNamedKeys) {
    if (SameIgnoringCase(name, named.name)) return named.key;
  }
  // The length is in bytes, so X must be a single byte; "Alt+ä" has six and gets no key.
  if (name.size() == 5 && SameIgnoringCase(name.substr(0, 4), "Alt+")) return AltKey(name[4]);
  return std::nullopt;
}

std::optional<BiosKey> KeyOfWindowKey(WindowKey key) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.window == key) return named.key;
  }
  return std::nullopt;
}

std::string NameOfKey(const BiosKey& key) {
  if (key.alt) {
    for (char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890")) {
      // The whole keystroke is compared, so an Alt key whose ascii is not 0 gets no name.
      if (AltKey(c) == key) return std::string("Alt+") + c;
    }
    return "";
  }
  for (const NamedKey& named : kNamedKeys) {
    // Keys with a character match on it alone, whatever their scan code, so any keystroke carrying
    // Enter's character is named Enter. Keys without one all share ascii 0 and need the full
    // comparison, or every arrow would come out as "Up".
    if (named.key.ascii == 0 ? named.key == key : named.key.ascii == key.ascii) {
      return std::string(named.name);
    }
  }
  if (key.ascii == 0) return "";
  const std::string utf8 = hw::Utf8FromCp437(std::string(1, static_cast<char>(key.ascii)));
  size_t pos = 0;
  const auto back = KeyFromCharacter(hw::NextUtf8(utf8, pos));
  // The name is given only if reading it back yields the same byte; the scan code may differ.
  return back && back->ascii == key.ascii ? utf8 : "";
}

}  // namespace front
