// The copy of TABELLE.TMP into a data table file, written so that an old file of that name
// is replaced only by a complete new one.
#pragma once
#include <string>
#include <string_view>

namespace digitise {

// The table line by line, each line ended by CR LF (the table's own lines come out unchanged).
std::string TableLines(std::string_view table);

// Writes `bytes` to a new file and puts it in place of `name` in one step when it is
// complete; false (and `name` as it was) when the folder refuses or the disk is full.
bool WriteFileSafely(std::string_view name, std::string_view bytes);

}  // namespace digitise
