// The directory listing behind the file chooser: FILELIST.TMP as the DIR command writes it, and
// the entries and file names taken from it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace picture {

inline constexpr std::string_view kFileList = "FILELIST.TMP";
inline constexpr size_t kEntryWidth = 12;

// The 12-character entry of a file line (name field, blank, extension), or "" when the line is
// none: a file line has "PCX" at or after column 9, that is in its extension field or beyond.
std::string EntryOfLine(std::string_view line);

// The lines of a text: each ends at CR LF, CR or LF; a last line without an end counts too.
std::vector<std::string> SplitLines(std::string_view text);

// The entry table: index 0 unused, one slot per line of the listing, the entries first and
// empty slots after them.
std::vector<std::string> EntryTable(const std::vector<std::string>& lines);

// NAME.PCX of an entry: leading blanks dropped, its first 8 characters, trailing blanks dropped.
std::string FileNameOfEntry(std::string_view entry);

}  // namespace picture
