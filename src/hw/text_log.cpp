#include "hw/text_log.h"

#include "hw/cp437.h"

namespace hw {

TextLog::TextLog(const std::filesystem::path& file) : file_(std::fopen(file.c_str(), "wbe")) {}

TextLog::~TextLog() {
  if (file_ == nullptr) return;
  Flush();
  std::fclose(file_);
}

void TextLog::Drawn(int y, int column, std::string_view cp437) {
  Flush();
  WriteLine(std::to_string(y) + ' ' + std::to_string(column) + ' ' + Utf8FromCp437(cp437));
}

void TextLog::Teletype(char cp437) {
  switch (cp437) {
    case '\n':
      // A line break ends the line even when nothing was printed on it: a blank line.
      WriteLine("tty " + Utf8FromCp437(pending_));
      pending_.clear();
      has_pending_ = false;
      return;
    case '\r':  // the teletype moves the cursor for these; they draw no glyph
    case '\a':
    case '\b':
      return;
    default:
      pending_ += cp437;
      has_pending_ = true;
  }
}

void TextLog::Characters(char cp437, int count) {
  if (count <= 0) return;
  pending_.append(static_cast<size_t>(count), cp437);
  has_pending_ = true;
}

void TextLog::Flush() {
  if (!has_pending_) return;
  WriteLine("tty " + Utf8FromCp437(pending_));
  pending_.clear();
  has_pending_ = false;
}

void TextLog::WriteLine(const std::string& utf8) {
  if (file_ == nullptr) return;
  const bool written = std::fwrite(utf8.data(), 1, utf8.size(), file_) == utf8.size() &&
                       std::fputc('\n', file_) != EOF;
  // Flushed per line, so that a run that dies still leaves what it drew.
  if (std::fflush(file_) != 0 || !written) write_failed_ = true;
}

}  // namespace hw
