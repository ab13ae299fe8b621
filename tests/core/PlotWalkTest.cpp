// SPDX-License-Identifier: GPL-3.0-or-later
#include "experiment/PlotWalk.h"

#include <gtest/gtest.h>

#include <string>

#include "CaseName.h"

#include "experiment/NumberText.h"

namespace kinetics {
namespace {

// A value and the UTF-8 text it must be shown as. The separator is no field of its own, since the
// fixture sets a comma for every row.
struct ValueTextCase {
  const char* name;
  double value;
  std::string text;
};

class PointValueTextTest : public ::testing::TestWithParam<ValueTextCase> {
protected:
  // The constructor and destructor bracket each row, so the '.' other tests rely on is back
  // afterwards.
  PointValueTextTest() { SetLocaleDecimalSeparator(','); }
  ~PointValueTextTest() override { SetLocaleDecimalSeparator('.'); }
};

TEST_P(PointValueTextTest, SaysThreeSignificantDigits) {
  EXPECT_EQ(PointValueText(GetParam().value), GetParam().text);
}

// Trailing zeros go after rounding, so 9.996 becomes 10.0 and then "10". Plain digits are kept for
// 0.000123456 and 999000, while 2.5e-5 and 2.5e6 take the exponent form. A negative value starts
// with the minus sign U+2212, but its exponent keeps the ASCII hyphen, as in E-300.
INSTANTIATE_TEST_SUITE_P(
    Values, PointValueTextTest,
    ::testing::Values(ValueTextCase{"small_negative_logarithm", -0.0088898, "\u22120,00889"},
                      ValueTextCase{"trailing_zeros_dropped", 0.5, "0,5"},
                      ValueTextCase{"whole_number", 4.0, "4"},
                      ValueTextCase{"rounds_to_three_digits", 1.38629, "1,39"},
                      ValueTextCase{"rounding_carries_a_digit", 9.996, "10"},
                      ValueTextCase{"hundreds_keep_no_fraction", 123.456, "123"},
                      ValueTextCase{"largest_plain", 999000.0, "999000"},
                      ValueTextCase{"million_in_exponent_form", 2.5e6, "2,5E+06"},
                      ValueTextCase{"smallest_plain", 0.000123456, "0,000123"},
                      ValueTextCase{"below_ten_to_minus_four", 2.5e-5, "2,5E-05"},
                      ValueTextCase{"exponent_form_negative", -7.44e-300, "\u22127,44E-300"},
                      ValueTextCase{"zero", 0.0, "0"},
                      ValueTextCase{"negative_zero_has_no_sign", -0.0, "0"}),
    CaseName{});

} // namespace
} // namespace kinetics
