// Code page 437: the one character set inside the machine. The program's texts are written in
// UTF-8 and turned into code page 437 bytes once; the opposite direction is for the edges only
// (text log, terminal output, script keys).
#pragma once
#include <string>
#include <string_view>

namespace hw {

// The Unicode code point that code page 437 byte `code` shows as a glyph (0x00 shows nothing,
// 0x01..0x1F and 0x7F are the graphic symbols: 24 is the up arrow, 8 the inverse bullet).
char32_t Cp437ToUnicode(unsigned char code);

// The code page 437 byte of a code point, or -1 when the code page has none.
int UnicodeToCp437(char32_t code_point);

// UTF-8 text to code page 437 bytes; characters the code page lacks become '?'.
std::string Cp437(std::string_view utf8);

// Code page 437 bytes to UTF-8, every byte as the glyph it shows.
std::string Utf8FromCp437(std::string_view cp437);

// Decodes one UTF-8 character at `pos` (advancing it); returns U+FFFD for malformed bytes.
char32_t NextUtf8(std::string_view text, size_t& pos);

}  // namespace hw
