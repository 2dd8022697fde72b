#include "hw/dos_names.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "hw/cp437.h"

namespace hw::dos {
namespace {

constexpr std::string_view kSpecialChars = "_-$~!#%&'(){}@^";
// The national letters the line editor upper-cases (ä ö ü é å æ ñ ç), and their capitals.
constexpr std::string_view kNationalSmall = "\x84\x94\x81\x82\x86\x91\xA4\x87";
constexpr std::string_view kNationalCapital = "\x8E\x99\x9A\x90\x8F\x92\xA5\x80";
// Stands for a host character that no DOS name can hold.
constexpr char kNoNameChar = '\x01';
constexpr std::array<std::string_view, 12> kDevices = {
    "CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};

struct Parts {
  std::string_view base, ext;
  bool dot = false;
};

Parts SplitAtFirstDot(std::string_view name) {
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos) return {name, {}, false};
  return {name.substr(0, dot), name.substr(dot + 1), true};
}

bool AllNameChars(std::string_view part, bool pattern) {
  return std::all_of(part.begin(), part.end(), [pattern](char c) {
    return IsNameChar(static_cast<unsigned char>(c)) || (pattern && (c == '*' || c == '?'));
  });
}

// A part of a pattern expanded to its fixed width: * fills the rest with ?.
std::string Expand(std::string_view part, size_t width) {
  std::string out;
  for (char c : part) {
    if (out.size() == width) break;
    if (c == '*') {
      out.resize(width, '?');
      break;
    }
    out += c;
  }
  out.resize(width, ' ');
  return out;
}

// The leading characters of `text` that DOS allows, upper-cased, at most `limit` of them.
std::string LeadingNameChars(std::string_view text, size_t limit) {
  std::string out;
  for (char c : text) {
    if (out.size() == limit || !IsNameChar(static_cast<unsigned char>(c))) break;
    out += c;
  }
  return Upper(out);
}

// The parts an alias is made of: up to six leading valid characters of the name before its last
// dot, and up to three of the extension after it.
struct AliasParts {
  std::string prefix, ext;
};

AliasParts AliasPartsOf(std::string_view chars) {
  const size_t dot = chars.rfind('.');
  AliasParts parts;
  parts.prefix = LeadingNameChars(chars.substr(0, dot), 6);
  if (dot != std::string_view::npos) parts.ext = LeadingNameChars(chars.substr(dot + 1), 3);
  return parts;
}

std::string AliasName(const AliasParts& parts, unsigned n) {
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "~" + std::to_string(n).
  const std::string digits = std::to_string(n);
  std::string name = parts.prefix.substr(0, 8 - std::min<size_t>(digits.size() + 1, 8));
  name += '~';
  name += digits;
  if (!parts.ext.empty()) {
    name += '.';
    name += parts.ext;
  }
  return name;
}

}  // namespace

bool IsNameChar(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  if (c == 0) return false;
  const char k = static_cast<char>(c);
  return kSpecialChars.find(k) != std::string_view::npos ||
         kNationalSmall.find(k) != std::string_view::npos ||
         kNationalCapital.find(k) != std::string_view::npos;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const size_t national = kNationalSmall.find(c);
    if (national != std::string_view::npos) c = kNationalCapital[national];
  }
  return out;
}

std::string DosCharsOfHost(std::string_view host_name) {
  std::string chars;
  chars.reserve(host_name.size());
  for (size_t at = 0; at < host_name.size();) {
    if (static_cast<unsigned char>(host_name[at]) < 0x80) {
      chars += host_name[at++];
      continue;
    }
    const int code = UnicodeToCp437(NextUtf8(host_name, at));
    const char c = static_cast<char>(code);
    const bool national = code >= 0x80 && (kNationalSmall.find(c) != std::string_view::npos ||
                                           kNationalCapital.find(c) != std::string_view::npos);
    chars += national ? c : kNoNameChar;
  }
  return chars;
}

std::string HostNameOf(std::string_view dos_name) {
  return Utf8FromCp437(dos_name);
}

bool IsValidName(std::string_view name, bool pattern) {
  const Parts parts = SplitAtFirstDot(name);
  if (parts.base.empty() || parts.base.size() > 8) return false;
  if (parts.dot && (parts.ext.empty() || parts.ext.size() > 3)) return false;
  if (!AllNameChars(parts.base, pattern) || !AllNameChars(parts.ext, pattern)) return false;
  // DOS opens the device for a device name whatever its extension.
  const std::string base = Upper(parts.base);
  return std::find(kDevices.begin(), kDevices.end(), base) == kDevices.end();
}

bool MatchesPattern(std::string_view pattern, std::string_view name) {
  const Parts p = SplitAtFirstDot(pattern);
  const Parts n = SplitAtFirstDot(name);
  const std::string want = Upper(Expand(p.base, 8) + Expand(p.ext, 3));
  const std::string have = Upper(Expand(n.base, 8) + Expand(n.ext, 3));
  for (size_t i = 0; i < want.size(); ++i) {
    if (want[i] != '?' && want[i] != have[i]) return false;
  }
  return true;
}

std::string NameField(std::string_view name) {
  const Parts parts = SplitAtFirstDot(name);
  std::string field(parts.base.substr(0, 8));
  field.resize(9, ' ');
  field += parts.ext.substr(0, 3);
  field.resize(12, ' ');
  return field;
}

std::vector<std::string> AssignNames(const std::vector<std::string>& host_names,
                                     std::unordered_set<std::string>& taken) {
  std::vector<std::string> names(host_names.size());
  std::vector<std::string> chars(host_names.size());
  // Valid names first, so that an alias never takes a name a file holds by right.
  for (size_t i = 0; i < host_names.size(); ++i) {
    chars[i] = DosCharsOfHost(host_names[i]);
    if (!IsValidName(chars[i], false)) continue;
    std::string name = Upper(chars[i]);
    if (taken.insert(name).second) names[i] = std::move(name);
  }
  // Within one pass names are only ever taken, never freed, so the lowest free number of an
  // alias group only grows: each group goes on from where its last alias stopped.
  std::unordered_map<std::string, unsigned> next_number;
  for (size_t i = 0; i < host_names.size(); ++i) {
    if (!names[i].empty()) continue;
    const AliasParts parts = AliasPartsOf(chars[i]);
    unsigned& n = next_number.try_emplace(parts.prefix + '.' + parts.ext, 1).first->second;
    while (taken.contains(AliasName(parts, n))) ++n;
    names[i] = AliasName(parts, n);
    taken.insert(names[i]);
  }
  return names;
}

std::vector<std::string> AssignNames(const std::vector<std::string>& host_names) {
  std::unordered_set<std::string> taken;
  return AssignNames(host_names, taken);
}

PackedTime PackTime(std::time_t stamp) {
  std::tm local{};
  if (localtime_r(&stamp, &local) == nullptr || local.tm_year < 80) {
    return {static_cast<uint16_t>(1 << 5 | 1), 0};  // 1980-01-01 00:00:00
  }
  if (local.tm_year > 207) return {static_cast<uint16_t>(127 << 9 | 12 << 5 | 31), 0xBF7D};
  PackedTime packed;
  packed.date =
      static_cast<uint16_t>((local.tm_year - 80) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
  packed.time = static_cast<uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
  return packed;
}

}  // namespace hw::dos
