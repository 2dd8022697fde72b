// The 80x25 text screen as the companion programs use it: everything through interrupt 10h
// and the BIOS keyboard, as a DOS program of the drive would do it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace hw {

class Pc;

class CompanionScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  explicit CompanionScreen(Pc& pc) : pc_(pc) {}

  // Blanks of `attribute` in rows top..bottom, columns left..right (counted from 0).
  void Fill(int top, int left, int bottom, int right, uint8_t attribute);
  // UTF-8 text from (row, column) on, cut at the row's end; it takes the attribute already
  // there. One cursor move per call, so the text log holds one line per call.
  void Write(int row, int column, std::string_view utf8);
  // Waits for a key: one character, or "\0" + scan code for an extended key.
  std::string WaitKey();

 private:
  void Video(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0);
  Pc& pc_;
};

}  // namespace hw
