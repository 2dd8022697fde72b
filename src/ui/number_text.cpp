/*
 * Turns numbers into text with a leading sign position, and typed text back into single precision.
 * RealText narrows to float first, takes the shortest run of digits from SignificantDigits, and
 * then picks FixedText or ExponentText by where the point falls. ReadNumber goes the other way: it
 * strips blanks, rebuilds a plain number string and lets from_chars convert it. Nothing is kept
 * between calls.
 */
#include "ui/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace ui {

namespace {

constexpr int kSignificantDigits = 7;
// Fixed notation holds at most this many digits before the point and after it.
constexpr int kFixedPlaces = 7;

std::string SignPosition(bool negative) {
  return negative ? "-" : " ";
}

// Digits d1..dn of |value| rounded to 7 significant digits without trailing zeros, and the
// power of ten of d1.
void SignificantDigits(float magnitude, std::string& digits, int& exponent) {
  // For 12.345 the buffer holds "1.234500e+01"; skipping the point at index 1 and the trailing
  // zeros gives digits "12345" and exponent 1.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*e", kSignificantDigits - 1,
                static_cast<double>(magnitude));
  const std::string text(buffer);
  const size_t e_pos = text.find('e');
  digits = text.substr(0, 1) + text.substr(2, e_pos - 2);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  exponent = std::stoi(text.substr(e_pos + 1));
}

// Here e is the power of ten of the last digit: "12345" with e = -3 gives "12.345", and "1" with e
// = -3 gives ".001", without a zero before the point.
std::string FixedText(const std::string& digits, int e) {
  const int n = static_cast<int>(digits.size());
  if (e >= 0) return digits + std::string(static_cast<size_t>(e), '0');
  if (-e < n) {
    const auto whole = static_cast<size_t>(n + e);
    return digits.substr(0, whole) + "." + digits.substr(whole);
  }
  return "." + std::string(static_cast<size_t>(-e - n), '0') + digits;
}

std::string ExponentText(const std::string& digits, int first_exponent) {
  std::string text = digits.substr(0, 1);
  if (digits.size() > 1) text += "." + digits.substr(1);
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "E%c%02d", first_exponent < 0 ? '-' : '+',
                std::abs(first_exponent));
  return text + buffer;
}

bool IsSkipped(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::string IntegerText(int64_t value) {
  // The magnitude is formed in unsigned arithmetic, because negating the smallest int64_t as a
  // signed value would overflow.
  const bool negative = value < 0;
  const uint64_t magnitude =
      negative ? 0u - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  return SignPosition(negative) + std::to_string(magnitude);
}

std::string RealText(double wide) {
  if (std::isnan(wide)) return " NAN";
  // The range is checked before narrowing, since converting a double beyond float's range is
  // undefined.
  constexpr double kLargest = std::numeric_limits<float>::max();
  const float value = std::fabs(wide) > kLargest ? static_cast<float>(std::copysign(HUGE_VAL, wide))
                                                 : static_cast<float>(wide);
  const bool negative = std::signbit(value) && value != 0.0f;
  if (std::isinf(value)) return SignPosition(negative) + "INF";
  // Also catches minus zero and doubles too small for a float, so neither shows a minus sign.
  if (value == 0.0f) return " 0";
  std::string digits;
  int first_exponent = 0;
  SignificantDigits(std::fabs(value), digits, first_exponent);
  const int n = static_cast<int>(digits.size());
  // e + n is the count of digits before the point: 1e7 has n = 1 and e = 7, so 8 exceeds 7 and the
  // text becomes " 1E+07".
  const int e = first_exponent - (n - 1);
  const bool fixed = e >= -kFixedPlaces && e + n <= kFixedPlaces;
  return SignPosition(negative) +
         (fixed ? FixedText(digits, e) : ExponentText(digits, first_exponent));
}

float ReadNumber(std::string_view text) {
  // Blanks go before parsing, so "1 2" reads as 12.
  std::string compact;
  for (const char c : text) {
    if (!IsSkipped(c)) compact += c;
  }
  size_t pos = 0;
  const auto at = [&](size_t i) { return i < compact.size() ? compact[i] : '\0'; };
  bool negative = false;
  if (at(pos) == '+' || at(pos) == '-') negative = at(pos++) == '-';

  // The number is rebuilt in the one form from_chars reads, whatever the locale.
  std::string number;
  int mantissa_digits = 0;
  while (IsDigit(at(pos))) number += at(pos++), ++mantissa_digits;
  if (at(pos) == '.') {
    number += at(pos++);
    while (IsDigit(at(pos))) number += at(pos++), ++mantissa_digits;
  }
  if (mantissa_digits == 0) return 0.0f;
  // The letter counts as an exponent only when a digit follows it: "12.5D+2" becomes "12.5e+2",
  // while "2E" reads as 2.
  const char letter = at(pos);
  if (letter == 'E' || letter == 'e' || letter == 'D' || letter == 'd') {
    size_t p = pos + 1;
    std::string exponent = "e";
    if (at(p) == '+' || at(p) == '-') exponent += at(p++);
    if (IsDigit(at(p))) {
      while (IsDigit(at(p))) exponent += at(p++);
      number += exponent;
    }
  }
  if (number.front() == '.') number.insert(number.begin(), '0');

  double value = 0.0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  constexpr double kLargest = std::numeric_limits<float>::max();
  if (result.ec == std::errc::result_out_of_range) {
    // from_chars leaves the value alone here: tell an overflow from an underflow by the
    // exponent, since the mantissa holds at least one nonzero digit.
    const size_t e_pos = number.find('e');
    value = e_pos != std::string::npos && number[e_pos + 1] == '-' ? 0.0 : kLargest;
  }
  // Clamping comes before narrowing; the sign was taken off earlier, so one upper limit serves
  // both signs.
  if (value > kLargest) value = kLargest;
  const auto single = static_cast<float>(value);
  return negative ? -single : single;
}

}  // namespace ui
