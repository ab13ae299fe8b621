// SPDX-License-Identifier: GPL-3.0-or-later
// Input: a double's 8 bytes, then optionally the separator to ask for.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

#include "FuzzCheck.h"

#include "experiment/NumberText.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Checks "d<separator>ddddddddddde±dd[d]" by hand and answers the exponent.
int WrittenExponent(const std::string& text, char separator) {
  Require(text.size() == 17 || text.size() == 18, "the text has 17 or 18 characters", text);
  Require(IsDigit(text[0]) && text[1] == separator, "a digit, then the separator", text);
  for (std::size_t k = 2; k < 13; ++k) {
    Require(IsDigit(text[k]), "eleven digits after the separator", text);
  }
  Require(text[13] == 'E' && (text[14] == '+' || text[14] == '-'), "'E' and a sign", text);
  int magnitude = 0;
  for (std::size_t k = 15; k < text.size(); ++k) {
    Require(IsDigit(text[k]), "the exponent is digits", text);
    magnitude = magnitude * 10 + (text[k] - '0');
  }
  Require((text.size() == 18) == (magnitude >= 100), "three exponent digits exactly from 100",
          text);
  Require(text[14] == '+' || magnitude != 0, "no minus before a zero exponent", text);
  return text[14] == '-' ? -magnitude : magnitude;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(double)) {
    return 0;
  }
  double value = 0.0;
  std::memcpy(&value, data, sizeof value);
  if (!std::isfinite(value)) {
    return 0;
  }
  kinetics::SetLocaleDecimalSeparator(size > sizeof value ? static_cast<char>(data[8]) : '.');
  const char separator = kinetics::LocaleDecimalSeparator();

  if (value < 0) {
    Require(kinetics::FormatConcentration(value) == "-" + kinetics::FormatConcentration(-value),
            "a negative value is written as its magnitude after a minus");
  }
  value = std::fabs(value); // -0.0 is not negative and is written as 0
  const std::string text = kinetics::FormatConcentration(value);
  const int exponent = WrittenExponent(text, separator);
  Require((text[0] != '0') == (value != 0.0), "the first digit is 0 only for 0", text);

  std::string decimal = text;
  decimal[1] = '.';
  static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
  const long double read = strtold_l(decimal.c_str(), nullptr, c);
  // Half a unit of the 12th digit, plus the rounding to 18 digits before it.
  const long double bound = 0.5L * std::pow(10.0L, static_cast<long double>(exponent - 11)) +
                            0.5L * std::pow(10.0L, static_cast<long double>(exponent - 17));
  // strtold rounds the read-back to 64 bits; the slack covers that and more.
  const long double slack = read * 0x1p-62L;
  Require(std::fabs(read - static_cast<long double>(value)) <= bound + slack,
          "the text is the value to 12 digits", text);
  return 0;
}
