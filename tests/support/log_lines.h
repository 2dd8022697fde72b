// Reading the text log in tests: its lines ("Y COLUMN TEXT", or "tty TEXT" for the teletype),
// the texts drawn at a place, a message box's lines joined again, counts, and a mark from which
// on a log is read.
#pragma once
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace test {

using LogLines = std::vector<std::string>;

// One line of the log; y and column are -1 on a line that has none (a teletype line).
struct LoggedText {
  int y = -1;
  int column = -1;
  std::string text;
};

inline LoggedText ParseLogLine(const std::string& line) {
  std::istringstream fields(line);
  LoggedText logged;
  if (!(fields >> logged.y >> logged.column)) return {-1, -1, line.substr(line.find(' ') + 1)};
  const size_t first = line.find(' ');
  logged.text = line.substr(line.find(' ', first + 1) + 1);
  return logged;
}

inline LogLines ReadLogLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  LogLines lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline bool HasLine(const LogLines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}
// How many lines hold `part` anywhere.
inline int CountLinesWith(const LogLines& lines, const std::string& part) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.find(part) != std::string::npos;
  }));
}
inline int CountLinesStartingWith(const LogLines& lines, const std::string& prefix) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.starts_with(prefix);
  }));
}

// The texts drawn at pixel row y, in the order drawn.
inline std::vector<std::string> TextsAtRow(const LogLines& lines, int y) {
  std::vector<std::string> texts;
  for (const std::string& line : lines) {
    const LoggedText logged = ParseLogLine(line);
    if (logged.y == y) texts.push_back(logged.text);
  }
  return texts;
}

// The texts of the drawn lines that `take` accepts, each without its trailing blanks and
// followed by one blank: a message box breaks its lines at blanks, so a wrapped message reads
// as one text again.
inline std::string JoinedTexts(const LogLines& lines,
                               const std::function<bool(const LoggedText&)>& take) {
  std::string joined;
  for (const std::string& line : lines) {
    LoggedText logged = ParseLogLine(line);
    if (logged.y < 0 || !take(logged)) continue;
    while (!logged.text.empty() && logged.text.back() == ' ') logged.text.pop_back();
    joined += logged.text + " ";
  }
  return joined;
}

// The words of a box whose first line stands at pixel row y, column `column`: the text drawn
// last at each of its rows (one cell height of 16 apart) until a row without one, joined by
// single blanks.
inline std::string BoxText(const LogLines& lines, int y, int column) {
  std::string words;
  for (int row = y;; row += 16) {
    const auto last = std::find_if(lines.rbegin(), lines.rend(), [&](const std::string& line) {
      const LoggedText logged = ParseLogLine(line);
      return logged.y == row && logged.column == column && !logged.text.empty();
    });
    if (last == lines.rend()) break;
    words.append(" ").append(ParseLogLine(*last).text);
  }
  std::istringstream in(words);
  std::string folded;
  for (std::string word; in >> word;) folded += (folded.empty() ? "" : " ") + word;
  return folded;
}

// A log file read from a mark on.
class LogReader {
 public:
  LogReader() = default;
  explicit LogReader(std::filesystem::path file) : file_(std::move(file)) {}
  // The lines written since the reader was made or last marked.
  LogLines Lines() const {
    LogLines lines = ReadLogLines(file_);
    lines.erase(lines.begin(), lines.begin() + static_cast<long>(std::min(mark_, lines.size())));
    return lines;
  }
  // Lines() from now on holds only what is written after this call.
  void Mark() { mark_ += Lines().size(); }

 private:
  std::filesystem::path file_;
  size_t mark_ = 0;
};

}  // namespace test
