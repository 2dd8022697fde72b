// Names for the cases of parameterised tests, so that the test list and a failure report say
// which case ran.
#pragma once
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

namespace test {

// A description as a test name: every character but a letter or a digit becomes '_'.
inline std::string CaseName(std::string_view description) {
  std::string name(description);
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

// A short text (a number, a name, a key) as a test name that keeps cases apart which differ
// only in punctuation: letters and digits stay, every other character is spelled out ("1.5" ->
// "1_Dot_5", "" -> "Empty"), bytes outside ASCII as their code ("\x8E" -> "x8E"). A text of
// digits alone stays a number: a case named so needs a word before it.
inline std::string SpelledName(std::string_view text) {
  static constexpr std::pair<char, const char*> kWords[] = {
      {' ', "Blank"},        {'\t', "Tab"},        {'\n', "Newline"},   {'\r', "Return"},
      {'.', "Dot"},          {',', "Comma"},       {':', "Colon"},      {';', "Semicolon"},
      {'+', "Plus"},         {'-', "Minus"},       {'*', "Star"},       {'/', "Slash"},
      {'\\', "Backslash"},   {'?', "Query"},       {'!', "Bang"},       {'_', "Underscore"},
      {'$', "Dollar"},       {'~', "Tilde"},       {'#', "Hash"},       {'%', "Percent"},
      {'&', "Amp"},          {'\'', "Apostrophe"}, {'"', "Quote"},      {'(', "LeftParen"},
      {')', "RightParen"},   {'{', "LeftBrace"},   {'}', "RightBrace"}, {'[', "LeftBracket"},
      {']', "RightBracket"}, {'@', "At"},          {'^', "Caret"},      {'=', "Equals"},
      {'<', "Less"},         {'>', "Greater"},     {'|', "Bar"},        {'`', "Backtick"},
  };
  std::string name;
  bool in_word = false;  // the last thing added was a letter or a digit
  for (const char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      if (!name.empty() && !in_word) name += '_';
      name += c;
      in_word = true;
      continue;
    }
    if (!name.empty()) name += '_';
    std::string word;
    for (const auto& [character, spelled] : kWords) {
      if (character == c) word = spelled;
    }
    if (word.empty()) {
      char code[4];
      std::snprintf(code, sizeof code, "x%02X", static_cast<unsigned char>(c));
      word = code;
    }
    name += word;
    in_word = false;
  }
  return name.empty() ? "Empty" : name;
}

// A longer text (a script) as a test name: its runs of letters and digits joined by '_', so
// "key Up\nkey Enter\n" is key_Up_key_Enter; "Empty" when it has none.
inline std::string WordsName(std::string_view text) {
  std::string name;
  bool in_word = false;
  for (const char c : text) {
    const bool letter_or_digit = std::isalnum(static_cast<unsigned char>(c)) != 0;
    if (letter_or_digit && !in_word && !name.empty()) name += '_';
    if (letter_or_digit) name += c;
    in_word = letter_or_digit;
  }
  return name.empty() ? "Empty" : name;
}

// The name generator for cases that describe themselves in a field `what`.
struct NameFromWhat {
  template <class Info>
  std::string operator()(const Info& info) const {
    return CaseName(info.param.what);
  }
};

}  // namespace test
