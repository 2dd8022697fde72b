// TABELLE.TMP as the page offers it for download: a CSV file a spreadsheet opens as it is.
#pragma once
#include <string>
#include <vector>

namespace web {

// `lines`: the table's lines without their line ends. A header line names the columns; each
// point is its number, x and y as the program wrote them, separated by commas, each line ended
// by CR LF.
std::string TableAsCsv(const std::vector<std::string>& lines);

}  // namespace web
