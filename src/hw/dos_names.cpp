#include "hw/dos_names.h"

#include <algorithm>
#include <array>
#include <set>

namespace hw::dos {
namespace {

constexpr std::string_view kSpecialChars = "_-$~!#%&'(){}@^";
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

std::string Alias(std::string_view host, const std::set<std::string>& taken) {
  const size_t dot = host.rfind('.');
  const std::string_view base = host.substr(0, dot);
  const std::string ext =
      dot == std::string_view::npos ? std::string() : LeadingNameChars(host.substr(dot + 1), 3);
  const std::string prefix = LeadingNameChars(base, 6);
  for (unsigned n = 1;; ++n) {
    const std::string number = "~" + std::to_string(n);
    std::string name = prefix.substr(0, 8 - std::min<size_t>(number.size(), 8)) + number;
    if (!ext.empty()) name += "." + ext;
    if (!taken.contains(name)) return name;
  }
}

}  // namespace

bool IsNameChar(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return c != 0 && kSpecialChars.find(static_cast<char>(c)) != std::string_view::npos;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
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

std::vector<std::string> AssignNames(const std::vector<std::string>& host_names) {
  std::vector<std::string> names(host_names.size());
  std::set<std::string> taken;
  // Valid names first, so that an alias never takes a name a file holds by right.
  for (size_t i = 0; i < host_names.size(); ++i) {
    if (!IsValidName(host_names[i], false)) continue;
    const std::string name = Upper(host_names[i]);
    if (taken.insert(name).second) names[i] = name;
  }
  for (size_t i = 0; i < host_names.size(); ++i) {
    if (!names[i].empty()) continue;
    names[i] = Alias(host_names[i], taken);
    taken.insert(names[i]);
  }
  return names;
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
