// The browser build's C++ library reads only integers with std::from_chars; this gives it the
// reading of doubles that the program's number parsing uses, with the same results: the whole
// prefix that forms a number is read, and a value out of range is reported and left alone.
#pragma once
#ifdef __cplusplus
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

namespace std {

inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  // The C reader accepts more than from_chars (blanks, hexadecimal, inf): refuse those first.
  const bool starts_number =
      first != last && ((*first >= '0' && *first <= '9') || *first == '.' || *first == '-');
  if (!starts_number) return {first, errc::invalid_argument};
  const string text(first, last);
  char* end = nullptr;
  errno = 0;
  const double read = strtod(text.c_str(), &end);
  const auto used = end - text.c_str();
  if (used == 0) return {first, errc::invalid_argument};
  if (errno == ERANGE) return {first + used, errc::result_out_of_range};
  value = read;
  return {first + used, errc{}};
}

}  // namespace std
#endif
