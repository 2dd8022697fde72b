/*
 * Checks the conversion of numbers to text and the reader that goes the other way. Integers keep a
 * sign position and all their digits, while reals are rounded to seven significant digits and
 * switch to an exponent when the plain form needs more places. Two tables drive the parameterised
 * suites, and the last test feeds the text of one function to the other.
 */
#include "ui/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "support/case_name.h"

namespace {

using ui::NumberText;
using ui::ReadNumber;

TEST(NumberText, IntegersHaveASignPositionAndNoLeadingZeros) {
  EXPECT_EQ(NumberText(0), " 0");
  EXPECT_EQ(NumberText(5), " 5");
  EXPECT_EQ(NumberText(-12), "-12");
  EXPECT_EQ(NumberText(int16_t{-7}), "-7");
  EXPECT_EQ(NumberText(int16_t{256}), " 256");
  // 2147483648 does not fit in an int, so the smallest value is reached by a subtraction.
  EXPECT_EQ(NumberText(int32_t{-2147483647 - 1}), "-2147483648");
  EXPECT_EQ(NumberText(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
}

struct RealCase {
  float value;
  const char* text;
};

class RealText : public testing::TestWithParam<RealCase> {};

TEST_P(RealText, FollowsTheSevenDigitRule) {
  EXPECT_EQ(NumberText(GetParam().value), GetParam().text) << GetParam().value;
}

// Plain notation holds while seven digits are enough: 9999999 stays plain but 10000000 becomes
// 1E+07, and 1e-7 fits as .0000001 while 1.2e-7 would need an eighth decimal place.
INSTANTIATE_TEST_SUITE_P(
    Values, RealText,
    testing::Values(RealCase{0.0f, " 0"}, RealCase{-0.0f, " 0"}, RealCase{5.0f, " 5"},
                    RealCase{49.7f, " 49.7"}, RealCase{13.48f, " 13.48"},
                    RealCase{114.3f, " 114.3"}, RealCase{-1.5f, "-1.5"}, RealCase{1000.0f, " 1000"},
                    RealCase{12.5f, " 12.5"}, RealCase{0.5f, " .5"}, RealCase{0.025f, " .025"},
                    RealCase{1e-7f, " .0000001"}, RealCase{-0.0000123f, "-.0000123"},
                    RealCase{12345678.0f, " 1.234568E+07"}, RealCase{1.2e-7f, " 1.2E-07"},
                    RealCase{9999999.0f, " 9999999"}, RealCase{10000000.0f, " 1E+07"},
                    RealCase{1234567.5f, " 1234568"}, RealCase{123.456789f, " 123.4568"},
                    RealCase{0.12345678f, " .1234568"}, RealCase{1.05e-7f, " 1.05E-07"},
                    RealCase{1e38f, " 1E+38"}, RealCase{-3.4028235e38f, "-3.402823E+38"},
                    RealCase{1e-45f, " 1.401298E-45"}),
    // The value as written in C++ ("-0", "1e-07"): the expected texts repeat themselves.
    [](const auto& row) {
      char value[32];
      const auto end = std::to_chars(value, value + sizeof value, row.param.value).ptr;
      return "Of_" + test::SpelledName(std::string_view(value, static_cast<size_t>(end - value)));
    });

TEST(NumberText, NonFiniteValuesHaveAFixedText) {
  EXPECT_EQ(NumberText(std::numeric_limits<float>::infinity()), " INF");
  EXPECT_EQ(NumberText(-std::numeric_limits<float>::infinity()), "-INF");
  EXPECT_EQ(NumberText(std::numeric_limits<float>::quiet_NaN()), " NAN");
}

TEST(NumberText, DoublesAreShownAsSinglePrecision) {
  EXPECT_EQ(NumberText(0.1), " .1");
  EXPECT_EQ(NumberText(1e300), " INF");
}

struct ReadCase {
  const char* text;
  float value;
};

class ReadNumberCase : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadNumberCase, ReadsThePlainDecimalAtTheStart) {
  EXPECT_EQ(ReadNumber(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

// Blanks, tabs and line feeds are skipped even between digits, so " -\t2\n5" is -25, while a comma
// ends the number. 16777217 is 2^24 + 1, halfway between two floats, and goes to the even one,
// 16777216.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadNumberCase,
    testing::Values(ReadCase{"12.5", 12.5f}, ReadCase{".5", 0.5f}, ReadCase{"-3", -3.0f},
                    ReadCase{"abc", 0.0f}, ReadCase{"", 0.0f}, ReadCase{" ", 0.0f},
                    ReadCase{"1 000", 1000.0f}, ReadCase{"1,5", 1.0f}, ReadCase{"+7", 7.0f},
                    ReadCase{" -\t2\n5", -25.0f}, ReadCase{"3.25xyz", 3.25f},
                    ReadCase{"1.5E3", 1500.0f}, ReadCase{"2e-2", 0.02f}, ReadCase{"4E", 4.0f},
                    ReadCase{"5.", 5.0f}, ReadCase{".", 0.0f}, ReadCase{"-", 0.0f},
                    ReadCase{"0.1", 0.1f}, ReadCase{"1E-999", 0.0f},
                    ReadCase{"16777217", 16777216.0f}),
    [](const auto& row) { return "Text_" + test::SpelledName(row.param.text); });

TEST(ReadNumber, ValuesBeyondSinglePrecisionGiveTheLargestSingle) {
  // Overflow is clamped with its sign kept, whether it comes from the exponent or from 400 plain
  // digits.
  constexpr float kLargest = std::numeric_limits<float>::max();
  EXPECT_EQ(ReadNumber("1E39"), kLargest);
  EXPECT_EQ(ReadNumber("-1E999"), -kLargest);
  EXPECT_EQ(ReadNumber(std::string(400, '9')), kLargest);
}

TEST(ReadNumber, ReadsBackEveryNumberText) {
  // Exact equality needs values of at most seven significant digits: 12345680 survives as
  // 1.234568E+07, whereas 12345678 would come back as 12345680.
  for (const float value : {0.0f, 5.0f, -1.5f, 0.025f, 1.2e-7f, 12345680.0f, 49.7f}) {
    EXPECT_EQ(ReadNumber(NumberText(value)), value) << value;
  }
}

}  // namespace
