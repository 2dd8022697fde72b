// Names for the cases of parameterised tests, so that the test list and a failure report say
// which case ran.
#pragma once
#include <cctype>
#include <string>
#include <string_view>

namespace test {

// A description as a test name: every character but a letter or a digit becomes '_'.
inline std::string CaseName(std::string_view description) {
  std::string name(description);
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

// The name generator for cases that describe themselves in a field `what`.
struct NameFromWhat {
  template <class Info>
  std::string operator()(const Info& info) const {
    return CaseName(info.param.what);
  }
};

}  // namespace test
