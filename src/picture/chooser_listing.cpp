/*
 * Turns the text of a DIR listing into fixed-width menu entries, and a chosen entry back into a
 * file name. The text passes through SplitLines, then EntryTable, which keeps the lines
 * EntryOfLine accepts. FileNameOfEntry reads the name field out of such an entry.
 */
#include "picture/chooser_listing.h"

namespace picture {
namespace {

constexpr size_t kExtensionColumn = 8;  // 0-based: column 9 is the blank before the extension
constexpr size_t kNameLength = 8;

}  // namespace

std::string EntryOfLine(std::string_view line) {
  // Searching from column 9 on lists names that hold PCX themselves (SCANPCX1.PCX).
  if (line.size() <= kExtensionColumn) return {};
  if (line.find("PCX", kExtensionColumn) == std::string_view::npos) return {};
  std::string entry(line.substr(0, kEntryWidth));
  // "PCX" found at index 8 can end the line after 11 characters, so a short entry is filled up to
  // 12.
  entry.resize(kEntryWidth, ' ');
  return entry;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(at));
      break;
    }
    lines.emplace_back(text.substr(at, end - at));
    at = end + 1;
    // CR LF counts as one end; otherwise it would leave an empty line behind each real one.
    if (text[end] == '\r' && at < text.size() && text[at] == '\n') ++at;
  }
  return lines;
}

std::vector<std::string> EntryTable(const std::vector<std::string>& lines) {
  // Each line yields at most one entry, so `next` cannot pass the last slot.
  std::vector<std::string> table(lines.size() + 1);
  size_t next = 1;
  for (const std::string& line : lines) {
    std::string entry = EntryOfLine(line);
    if (!entry.empty()) table[next++] = std::move(entry);
  }
  return table;
}

std::string FileNameOfEntry(std::string_view entry) {
  const size_t first = entry.find_first_not_of(' ');
  std::string_view name =
      first == std::string_view::npos ? std::string_view{} : entry.substr(first);
  // "SCAN     PCX" is cut to "SCAN    " here and becomes SCAN.PCX.
  name = name.substr(0, kNameLength);
  const size_t last = name.find_last_not_of(' ');
  name = last == std::string_view::npos ? std::string_view{} : name.substr(0, last + 1);
  return std::string(name) + ".PCX";
}

}  // namespace picture
