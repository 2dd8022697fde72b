#include "digitise/save_name.h"

#include <algorithm>
#include <array>

namespace digitise {
namespace {

constexpr size_t kMaxBaseLength = 8;
constexpr std::string_view kSpecialCharacters = "_-$~!#%&'(){}@^";
// The national capitals of code page 437 the line editor upper-cases to (Ä Ö Ü É Å Æ Ñ Ç).
constexpr std::string_view kNationalCapitals = "\x8E\x99\x9A\x90\x8F\x92\xA5\x80";

// Names DOS gives its devices in every folder: a file of such a name cannot be written.
constexpr std::array<std::string_view, 12> kDeviceNames{
    "CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};

bool IsNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         kSpecialCharacters.find(c) != std::string_view::npos ||
         (c != '\0' && kNationalCapitals.find(c) != std::string_view::npos);
}

}  // namespace

bool IsDosBaseName(std::string_view name) {
  if (name.empty() || name.size() > kMaxBaseLength) return false;
  if (!std::all_of(name.begin(), name.end(), IsNameCharacter)) return false;
  return std::find(kDeviceNames.begin(), kDeviceNames.end(), name) == kDeviceNames.end();
}

}  // namespace digitise
