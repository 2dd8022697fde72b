#include "front/table_copy.h"

#include <sstream>

namespace front {

std::string TableAsTabs(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    // The blanks around each number are the table's layout, not the number's.
    std::istringstream fields(line);
    std::string field, row;
    while (fields >> field) row += (row.empty() ? "" : "\t") + field;
    if (!row.empty()) text += row + "\n";
  }
  return text;
}

}  // namespace front
