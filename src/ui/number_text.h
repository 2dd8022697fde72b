// The one text form of numbers the program shows and writes, and the one way typed numbers
// are read back.
#pragma once
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace ui {

// A sign position (blank or minus), then the decimal digits of the magnitude.
std::string IntegerText(int64_t value);
// The value as single precision (beyond its range: infinite), rounded to 7 significant digits, in
// fixed notation while at most 7 digits stand before the point and 7 after it, otherwise as
// d.ddddddE+XX. Infinities and NaN, which no calculation of the program should produce, read "
// INF", "-INF" and " NAN".
std::string RealText(double value);

std::string NumberText(std::integral auto value) {
  return IntegerText(static_cast<int64_t>(value));
}
std::string NumberText(std::floating_point auto value) {
  return RealText(static_cast<double>(value));
}

// A decimal number at the start of `text` (blanks, tabs and line feeds anywhere are skipped),
// or 0 when none stands there; values beyond single precision give the largest single value
// of their sign.
float ReadNumber(std::string_view text);

}  // namespace ui
