// SPDX-License-Identifier: GPL-3.0-or-later
#include "experiment/NumberText.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "CaseName.h"

namespace kinetics {
namespace {

// Each test sets the separator it needs and the fixture puts '.' back.
class NumberText : public ::testing::Test {
protected:
  // Runs after failed assertions too, so a failing test cannot leave a comma behind. The separator
  // is set through a free function and outlives the test that set it; a leftover ',' would change
  // what later tests parse and format.
  void TearDown() override { SetLocaleDecimalSeparator('.'); }
};

// One row of the parsing table. The text is a std::string rather than a C string so that a row can
// hold a NUL character and the very long rows can be built by concatenation.
struct ParseCase {
  const char* name;
  char separator;
  std::string text;
  // Empty means that the text must be refused. It is kept apart from 0.0, since zero is itself a
  // refused temperature and not a result.
  std::optional<double> expected;
};

class ParseTemperatureTest : public NumberText, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ParseTemperatureTest, ReadsTheWholeTextOrNothing) {
  const ParseCase& c = GetParam();
  SetLocaleDecimalSeparator(c.separator);
  // Optionals are equal when both are empty or both hold equal values, so a number read from text
  // that should be refused fails as surely as a wrong number does. The comparison has no
  // tolerance.
  EXPECT_EQ(ParseTemperature(c.text), c.expected) << '"' << c.text << '"';
}

std::optional<double> No() { return std::nullopt; }

// Zero, negative and out-of-range numbers are refused just as malformed text is. An exponent mark
// without digits is dropped, so "300E" reads as 300, while "300 K" is refused. The long rows have
// digits and exponent cancel: 600 zeros put the 3 in the 601st decimal place, and 3e-601 times
// 1e499 gives 3e-102, although 3e-601 alone is too small for a double. In the same way 1e4700 with
// e-4999 gives 1e-299. The NUL row passes its length of 4, as the literal would otherwise end at
// "300" and read as a number.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseTemperatureTest,
    ::testing::Values(
        ParseCase{"plain_integer", '.', "300", 300.0},
        ParseCase{"full_stop_fraction", '.', "300.5", 300.5},
        ParseCase{"comma_fraction", ',', "300,5", 300.5},
        ParseCase{"other_separator_rejected", ',', "300.5", No()},
        ParseCase{"full_stop_rejected_under_comma", '.', "300,5", No()},
        ParseCase{"trailing_separator", '.', "5.", 5.0},
        ParseCase{"leading_separator", '.', ".5", 0.5},
        ParseCase{"lone_separator_is_zero", '.', ".", No()},
        ParseCase{"exponent", '.', "2.83e2", 283.0},
        ParseCase{"capital_exponent_with_sign", '.', "2830E-1", 283.0},
        ParseCase{"exponent_without_digits", '.', "300E", 300.0},
        ParseCase{"exponent_sign_without_digits", '.', "300e+", 300.0},
        ParseCase{"spaces_around", '.', "  300  ", 300.0},
        ParseCase{"plus_sign", '.', "+300", 300.0}, ParseCase{"zero", '.', "0", No()},
        ParseCase{"negative", '.', "-5", No()}, ParseCase{"negative_zero", '.', "-0.0", No()},
        ParseCase{"empty", '.', "", No()}, ParseCase{"only_spaces", '.', "   ", No()},
        ParseCase{"only_sign", '.', "+", No()}, ParseCase{"letters", '.', "abc", No()},
        ParseCase{"unit_after_number", '.', "300 K", No()},
        ParseCase{"two_separators", '.', "3.000.5", No()},
        ParseCase{"tab_before_digits", '.', "\t300", No()},
        ParseCase{"space_inside_number", '.', "3 00", No()},
        ParseCase{"two_signs", '.', "+-300", No()}, ParseCase{"hexadecimal", '.', "0x12", No()},
        ParseCase{"infinity_word", '.', "inf", No()}, ParseCase{"nan_word", '.', "nan", No()},
        ParseCase{"exponent_alone", '.', "e5", No()},
        ParseCase{"embedded_nul", '.', std::string("300\0", 4), No()},
        ParseCase{"largest_double", '.', "1.7976931348623157e308", 1.7976931348623157e308},
        ParseCase{"beyond_double_range", '.', "1e400", No()},
        ParseCase{"exponent_stops_at_500", '.', "1e500", No()},
        ParseCase{"digit_left_after_500", '.', "1e5000", No()},
        ParseCase{"exponent_leading_zeros", '.', "3e0000000000002", 300.0},
        ParseCase{"exponent_digit_left_after_499", '.', "9e499" + std::string(4500, '0'), No()},
        ParseCase{"digits_beyond_extended_range", '.', "9" + std::string(5000, '0'), No()},
        ParseCase{"scaled_beyond_extended_range", '.', "9e4999", No()},
        ParseCase{"smallest_subnormal", '.', "5e-324", 5e-324},
        ParseCase{"below_double_range", '.', "1e-400", No()},
        ParseCase{"below_extended_range", '.', "0." + std::string(4998, '0') + "1e-499", No()},
        ParseCase{"long_zero_prefix_scaled_back", '.', "0." + std::string(600, '0') + "3e499",
                  3e-102},
        ParseCase{"long_digit_run_scaled_back_in_halves", '.',
                  "1" + std::string(4700, '0') + "e-4999", 1e-299},
        ParseCase{"fraction_beyond_any_range", '.', "0." + std::string(25000, '0') + "1", No()}),
    CaseName{});

struct RepairCase {
  const char* name;
  char separator;
  const char* text;
  const char* expected;
};

class FixDecimalSeparatorTest : public NumberText,
                                public ::testing::WithParamInterface<RepairCase> {};

TEST_P(FixDecimalSeparatorTest, ReplacesOnlyFullStopsAndCommas) {
  const RepairCase& c = GetParam();
  SetLocaleDecimalSeparator(c.separator);
  EXPECT_EQ(FixDecimalSeparator(c.text), c.expected);
}

// The repair works character by character and does not ask whether the result is a number. Under
// ',' the text "3.000,5" becomes "3,000,5" with two separators, and it is left to ParseTemperature
// to refuse it.
INSTANTIATE_TEST_SUITE_P(
    Texts, FixDecimalSeparatorTest,
    ::testing::Values(RepairCase{"comma_to_full_stop", '.', "300,5", "300.5"},
                      RepairCase{"full_stop_to_comma", ',', "300.5", "300,5"},
                      RepairCase{"both_become_separator", ',', "3.000,5", "3,000,5"},
                      RepairCase{"other_characters_kept", '.', " a,b;c:1 ", " a.b;c:1 "},
                      RepairCase{"empty", ',', "", ""}),
    CaseName{});

TEST_F(NumberText, ParseNeitherTrapsNorLeavesFlags) {
  // A caller that traps on overflow must still get a plain "not a number".
  std::feclearexcept(FE_ALL_EXCEPT);
  // From here on an overflow, an invalid operation or a division by zero raises SIGFPE, which
  // would end the whole test program instead of failing one expectation. The two texts lie beyond
  // either end of the double range.
  feenableexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO);
  EXPECT_EQ(ParseTemperature("9e4999"), std::nullopt);
  EXPECT_EQ(ParseTemperature("1e-4999"), std::nullopt);
  // The call returns the traps that were enabled before it. One step therefore ends the trapping
  // before the test goes on and shows whether ParseTemperature put the caller's traps back.
  const int trapped = fedisableexcept(FE_ALL_EXCEPT);
  EXPECT_EQ(trapped, FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO) << "the caller's traps come back";
  // Exception flags are sticky: once raised they stay until cleared. They were cleared at the top,
  // so a zero here means the parsing left none behind, not even the inexact flag, which was not
  // among the traps.
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

TEST_F(NumberText, RepairedTextWithTwoSeparatorsIsNotANumber) {
  SetLocaleDecimalSeparator(',');
  // Repair and parsing are run one after the other here. A number with a thousands mark must end
  // up refused, and not be read as 3 or as 3000.5.
  EXPECT_EQ(ParseTemperature(FixDecimalSeparator("3.000,5")), std::nullopt);
}

TEST_F(NumberText, UnusableSeparatorFallsBackToFullStop) {
  // None of these can separate a fraction without confusion: a digit, a sign and the exponent
  // letter already have a meaning in a number, a space counts as padding, and '\xA0' is not a
  // whole character in UTF-8.
  for (const char separator : {'\0', ' ', '5', '-', 'e', '\xA0'}) {
    SetLocaleDecimalSeparator(separator);
    // The character is shown by its code, because a NUL or a lone '\xA0' would be unreadable in
    // the failure message.
    EXPECT_EQ(LocaleDecimalSeparator(), '.') << static_cast<int>(separator);
  }
  // The loop alone would also pass if the setter ignored its argument and stayed at '.', so a
  // usable separator has to be taken afterwards.
  SetLocaleDecimalSeparator(',');
  EXPECT_EQ(LocaleDecimalSeparator(), ',');
}

struct FormatCase {
  const char* name;
  double value;
  const char* expected;
};

// Not derived from NumberText: these rows set no separator and rely on '.' being in force, which
// is why tests that change it must restore it.
class FormatConcentrationTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatConcentrationTest, WritesTwelveDigits) {
  EXPECT_EQ(FormatConcentration(GetParam().value), GetParam().expected);
}

// Twelve significant digits are one before the separator and eleven after it. The exponent has at
// least two digits and grows to three when needed, as from E-99 to E-100. Rounding can carry
// through all the nines: 9.9999999999995 becomes ten, which has to be written as 1.00000000000E+01
// with the exponent raised, not as 10.0 with the old one.
INSTANTIATE_TEST_SUITE_P(
    Values, FormatConcentrationTest,
    ::testing::Values(FormatCase{"one", 1.0, "1.00000000000E+00"},
                      FormatCase{"zero", 0.0, "0.00000000000E+00"},
                      FormatCase{"half", 0.5, "5.00000000000E-01"},
                      FormatCase{"first_order_at_100", 0.74657, "7.46570000000E-01"},
                      FormatCase{"exponent_minus_9", 1.5e-9, "1.50000000000E-09"},
                      FormatCase{"exponent_minus_10", 1.5e-10, "1.50000000000E-10"},
                      FormatCase{"exponent_plus_9", 1.5e9, "1.50000000000E+09"},
                      FormatCase{"exponent_plus_10", 1.5e10, "1.50000000000E+10"},
                      FormatCase{"exponent_minus_99", 1.5e-99, "1.50000000000E-99"},
                      FormatCase{"exponent_minus_100", 1.5e-100, "1.50000000000E-100"},
                      FormatCase{"exponent_plus_99", 1.5e99, "1.50000000000E+99"},
                      FormatCase{"exponent_plus_100", 1.5e100, "1.50000000000E+100"},
                      FormatCase{"three_digit_exponent", 1.5e-105, "1.50000000000E-105"},
                      FormatCase{"largest_exponent", 1e300, "1.00000000000E+300"},
                      FormatCase{"rounds_down_below_half", 1.234567890125, "1.23456789012E+00"},
                      FormatCase{"rounds_up_at_half", 3.000000000005, "3.00000000001E+00"},
                      FormatCase{"carry_into_next_decade", 9.9999999999995, "1.00000000000E+01"},
                      // This double lies just below the 12-digit midpoint (…7124999999913…),
                      // but its 18 digits land on it, and half up then rounds away.
                      FormatCase{"midpoint_after_eighteen_digits", 2.806871927125,
                                 "2.80687192713E+00"},
                      FormatCase{"negative", -0.5, "-5.00000000000E-01"}),
    CaseName{});

TEST_F(NumberText, FormatWritesTheLocaleSeparator) {
  SetLocaleDecimalSeparator(',');
  EXPECT_EQ(FormatConcentration(1.0), "1,00000000000E+00");
}

TEST(FormatSeconds, PlainDigits) {
  EXPECT_EQ(FormatSeconds(0), "0");
  EXPECT_EQ(FormatSeconds(299), "299");
}

TEST_F(NumberText, FormatNumberWritesTheSeparatorAndACapitalE) {
  SetLocaleDecimalSeparator(',');
  EXPECT_EQ(FormatNumber(1.8e-3, std::chars_format::scientific, 2), "1,80E-03");
  EXPECT_EQ(FormatNumber(0.25, std::chars_format::fixed, 3), "0,250");
  // 309 digits before the separator: more than the first buffer holds.
  const std::string large = FormatNumber(1e308, std::chars_format::fixed, 1);
  // 309 digits, the separator and one decimal make 311 characters.
  EXPECT_EQ(large.size(), 311U);
  // 1e308 has no exact double. Fixed notation writes out the nearest one in full, so the
  // eighteenth digit is 1, and zeros put in after the seventeenth would be caught here.
  EXPECT_EQ(large.substr(0, 18), "100000000000000001");
  EXPECT_EQ(large.substr(309), ",0");
}

} // namespace
} // namespace kinetics
