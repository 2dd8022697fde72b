// DOS file names: validity, wildcard patterns and the 8.3 names a host folder is seen with.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace hw::dos {

// A character DOS allows in a file name (code page 437); lower-case letters count, as DOS
// upper-cases them, and so do the national letters the line editor upper-cases.
bool IsNameChar(unsigned char c);
std::string Upper(std::string_view text);

// A host name (UTF-8) as DOS characters: ASCII as it is, the national letters of code page
// 437 as their bytes, and any other character, or a byte that is no UTF-8, as one character no
// DOS name may hold.
std::string DosCharsOfHost(std::string_view host_name);
// The host name a file the program creates gets: its DOS name with the national letters in
// UTF-8.
std::string HostNameOf(std::string_view dos_name);

// Whether `name` is a valid 8.3 name; with `pattern`, * and ? are allowed in its parts.
bool IsValidName(std::string_view name, bool pattern);

// DOS matching of a pattern ("*.PCX", "BILD?.*") against an 8.3 name, without regard to case:
// both are padded to eight and three characters, * fills its part with ?, and ? matches any
// character or the padding.
bool MatchesPattern(std::string_view pattern, std::string_view name);

// The 12 characters of a listing line's name field: name padded to eight, blank, extension.
std::string NameField(std::string_view name);

// The DOS names of a folder's regular files. `host_names` must be sorted by bytes; the result
// holds the DOS name of each, in the same order. Valid 8.3 names keep their upper-cased form
// unless an earlier host name (or a name in `taken`) holds it; the others get "PREFIX~N.EXT"
// aliases with the lowest number not taken. Every name given is added to `taken`, so files
// that come later are named around those that stay.
std::vector<std::string> AssignNames(const std::vector<std::string>& host_names,
                                     std::unordered_set<std::string>& taken);
std::vector<std::string> AssignNames(const std::vector<std::string>& host_names);

// DOS packed date and time of a host time stamp (local time, kept within 1980..2107).
struct PackedTime {
  uint16_t date = 0, time = 0;
};
PackedTime PackTime(std::time_t stamp);

}  // namespace hw::dos
