// TABELLE.TMP as a spreadsheet takes it from the clipboard: one line per point, its number, x
// and y as the program wrote them, separated by tabs.
#pragma once
#include <string>
#include <vector>

namespace front {

// `lines`: the table's lines without their line ends.
std::string TableAsTabs(const std::vector<std::string>& lines);

}  // namespace front
