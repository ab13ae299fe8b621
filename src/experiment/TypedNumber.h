// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one reader of a number as a person types it. Each caller states its own
// rules as a NumberGrammar; the reader answers the parts it found, and the
// caller makes the value its own way.

#include <optional>
#include <string>
#include <string_view>

namespace kinetics {

// An ASCII digit, whatever the locale.
bool IsDigit(char c);

//   blanks* [sign] digits* [separator digits*] [(E|e) [+|-] digits*] blanks*
// with at least one digit before the exponent.
struct NumberGrammar {
  std::string_view blanks;     // what may stand before and after the number
  bool sign = false;           // a leading "+" or "-"
  std::string_view separators; // the decimal separators taken
  bool exponentNeedsDigits = false;
  // Exponent digits are taken only while the exponent so far is below this;
  // 0 takes them all.
  int exponentLimit = 0;
};

struct ScannedNumber {
  bool negative = false;
  std::string digits; // the mantissa's digits, the fraction's last
  int fractionDigits = 0;
  int exponent = 0; // with its sign; held at a bound far beyond any double's
  // The number as std::from_chars reads it: "-123.45e-6".
  std::string plain;
};

// Answers nullopt for a text that the grammar does not take whole.
std::optional<ScannedNumber> ScanNumber(std::string_view text, const NumberGrammar& grammar);

} // namespace kinetics
