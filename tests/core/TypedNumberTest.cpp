// SPDX-License-Identifier: GPL-3.0-or-later
#include "experiment/TypedNumber.h"

#include <gtest/gtest.h>

#include "CaseName.h"

namespace kinetics {
namespace {

// Each rule of a grammar, shown by a text one grammar takes and the other not.
NumberGrammar Loose() {
  NumberGrammar grammar;
  // A space and a tab both pass as blanks here, so "\t3" scans as "3"; the strict grammar lists
  // the space alone.
  grammar.blanks = " \t";
  grammar.sign = true;
  grammar.separators = ".,";
  return grammar;
}

// Accepts less than Loose() at five points: the tab, the sign, the full stop, an exponent without
// digits and one past 500. "2E-07" meets every condition and passes both grammars, while "1e5000"
// passes only the loose one, since 5000 > 500.
NumberGrammar Strict() {
  NumberGrammar grammar;
  grammar.blanks = " ";
  grammar.separators = ",";
  grammar.exponentNeedsDigits = true;
  grammar.exponentLimit = 500;
  return grammar;
}

struct ScanCase {
  const char* name;
  const char* text;
  bool loose, strict;
  const char* plain; // as the loose grammar scans it
};

class Scan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(Scan, TakesWhatItsGrammarSays) {
  const ScanCase& c = GetParam();
  const std::optional<ScannedNumber> loose = ScanNumber(c.text, Loose());
  EXPECT_EQ(loose.has_value(), c.loose);
  EXPECT_EQ(ScanNumber(c.text, Strict()).has_value(), c.strict);
  // A rejected text has no result to read, so the empty `plain` of rows such as "letters" is not
  // compared.
  if (loose) {
    EXPECT_EQ(loose->plain, c.plain);
  }
}

INSTANTIATE_TEST_SUITE_P(TypedNumber, Scan,
                         ::testing::Values(ScanCase{"plain", " 12,50 ", true, true, "12.50"},
                                           ScanCase{"sign", "-3", true, false, "-3"},
                                           ScanCase{"tab_blank", "\t3", true, false, "3"},
                                           ScanCase{"full_stop", "1.5", true, false, "1.5"},
                                           ScanCase{"empty_exponent", "2e", true, false, "2e"},
                                           ScanCase{"exponent_sign", "2E-07", true, true, "2e-07"},
                                           ScanCase{"separator_alone", ",", false, false, ""},
                                           ScanCase{"exponent_past_its_limit", "1e5000", true,
                                                    false, "1e5000"},
                                           ScanCase{"letters", "12a", false, false, ""}),
                         CaseName());

TEST(TypedNumber, PartsOfTheMantissaAndExponent) {
  const std::optional<ScannedNumber> number = ScanNumber("-0012,340e-5", Loose());
  // Has to be an ASSERT: the lines below read through the optional, which is only allowed when it
  // holds a value.
  ASSERT_TRUE(number.has_value());
  EXPECT_TRUE(number->negative);
  // The separator is dropped but the zeros at both ends stay: "0012,340" gives "0012340" with 3
  // fraction digits. With the exponent -5 the value is -12340 * 10^-3 * 10^-5.
  EXPECT_EQ(number->digits, "0012340");
  EXPECT_EQ(number->fractionDigits, 3);
  EXPECT_EQ(number->exponent, -5);
}

} // namespace
} // namespace kinetics
