// The text log of a run: every text the program draws, one line each.
#pragma once
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace hw {

class TextLog {
 public:
  // Creates the file anew; ok() tells whether that worked.
  explicit TextLog(const std::filesystem::path& file);
  ~TextLog();
  TextLog(const TextLog&) = delete;
  TextLog& operator=(const TextLog&) = delete;
  bool ok() const { return file_ != nullptr; }
  // Whether a line could not be written (a full disk): the log is incomplete.
  bool failed() const { return write_failed_; }

  // "Y COLUMN TEXT" for a text primitive (ends a pending teletype line first).
  void Drawn(int y, int column, std::string_view cp437);
  // Teletype output; a line ends at a line feed or when Flush() is called (the program draws,
  // reads the keyboard or ends).
  void Teletype(char cp437);
  // Characters written at the cursor (BIOS functions 09h, 0Ah) join the pending line as they
  // are drawn: `count` copies, control codes as their glyphs.
  void Characters(char cp437, int count);
  void Flush();

 private:
  void WriteLine(const std::string& utf8);
  std::FILE* file_ = nullptr;
  std::string pending_;  // teletype characters since the last line end (code page 437)
  bool has_pending_ = false;
  bool write_failed_ = false;
};

}  // namespace hw
