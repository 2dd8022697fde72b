#include "web/table_export.h"

#include "front/table_copy.h"

namespace web {

// The fields are those of the clipboard's copy, which never hold a comma: the program writes
// its numbers with a decimal point.
std::string TableAsCsv(const std::vector<std::string>& lines) {
  std::string csv = "number,x,y\r\n";
  for (const char c : front::TableAsTabs(lines)) {
    if (c == '\t') {
      csv += ',';
    } else if (c == '\n') {
      csv += "\r\n";
    } else {
      csv += c;
    }
  }
  return csv;
}

}  // namespace web
