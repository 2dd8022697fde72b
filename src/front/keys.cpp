/*
 * Translates between script key names, characters and BIOS keystrokes, in both directions.
 * KeyFromName tries a single character first, then the table of named keys, then Alt with a letter
 * or digit. NameOfKey goes the other way by searching the same table and by running AltKey and
 * KeyFromCharacter forwards, so a change to either of those changes the names as well.
 */
#include "front/keys.h"

#include <array>
#include <cctype>

#include "hw/cp437.h"
#include "hw/keyboard.h"

namespace front {
namespace {

struct NamedKey {
  std::string_view name;
  BiosKey key;
};

constexpr std::array<NamedKey, 24> kNamedKeys{{
    {"Enter", {0x0D, hw::scan::kEnter}}, {"Esc", {0x1B, hw::scan::kEscape}},
    {"Tab", {0x09, hw::scan::kTab}},     {"Backspace", {0x08, hw::scan::kBackspace}},
    {"Up", {0, hw::scan::kUp}},          {"Down", {0, hw::scan::kDown}},
    {"Left", {0, hw::scan::kLeft}},      {"Right", {0, hw::scan::kRight}},
    {"Home", {0, hw::scan::kHome}},      {"End", {0, hw::scan::kEnd}},
    {"PgUp", {0, hw::scan::kPageUp}},    {"PgDn", {0, hw::scan::kPageDown}},
    {"Ins", {0, hw::scan::kInsert}},     {"Del", {0, hw::scan::kDelete}},
    {"F1", {0, hw::scan::kF1}},          {"F2", {0, hw::scan::kF1 + 1}},
    {"F3", {0, hw::scan::kF1 + 2}},      {"F4", {0, hw::scan::kF1 + 3}},
    {"F5", {0, hw::scan::kF1 + 4}},      {"F6", {0, hw::scan::kF1 + 5}},
    {"F7", {0, hw::scan::kF1 + 6}},      {"F8", {0, hw::scan::kF1 + 7}},
    {"F9", {0, hw::scan::kF1 + 8}},      {"F10", {0, hw::scan::kF10}},
}};

// The umlauts and ß lie where a German keyboard has them.
uint8_t GermanScan(char32_t c) {
  // Characters not listed here get scan code 0, so only their ASCII byte tells them apart.
  switch (c) {
    case U'ü':
    case U'Ü':
      return 0x1A;
    case U'ö':
    case U'Ö':
      return 0x27;
    case U'ä':
    case U'Ä':
      return 0x28;
    case U'ß':
      return 0x0C;
    default:
      return 0;
  }
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts matter: tolower is undefined for negative values, which a plain char holds for
    // UTF-8 bytes where char is signed.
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
    // The digit codes follow the key row, where 0 comes after 9: '1' gives offset 0, '3' gives 2
    // and '0' gives 9.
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
  // The name is a single character only if the first one decoded uses up all its bytes. So "F" is
  // the letter, while "F1" goes on to the table.
  if (!name.empty() && pos == name.size() && first != 0xFFFD) return KeyFromCharacter(first);
  for (const NamedKey& named : kNamedKeys) {
    if (SameIgnoringCase(name, named.name)) return named.key;
  }
  // The size counts bytes, so "Alt+ä" with its six bytes is no match.
  if (name.size() == 5 && SameIgnoringCase(name.substr(0, 4), "Alt+")) return AltKey(name[4]);
  return std::nullopt;
}

std::string NameOfKey(const BiosKey& key) {
  if (key.alt) {
    for (char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890")) {
      // AltKey folds case, so both Alt+x and Alt+X are named "Alt+X".
      if (AltKey(c) == key) return std::string("Alt+") + c;
    }
    return "";
  }
  for (const NamedKey& named : kNamedKeys) {
    // Keys without an ASCII byte must match in full. The others match by that byte alone, so 0x0D
    // is "Enter" whatever its scan code.
    if (named.key.ascii == 0 ? named.key == key : named.key.ascii == key.ascii) {
      return std::string(named.name);
    }
  }
  if (key.ascii == 0) return "";
  const std::string utf8 = hw::Utf8FromCp437(std::string(1, static_cast<char>(key.ascii)));
  size_t pos = 0;
  const auto back = KeyFromCharacter(hw::NextUtf8(utf8, pos));
  // The name is given only if reading it back yields the same byte; the scan code is not compared.
  return back && back->ascii == key.ascii ? utf8 : "";
}

}  // namespace front
