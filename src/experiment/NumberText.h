// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The texts through which numbers enter and leave the experiment. All of them
// follow one decimal separator, taken from the user's regional settings by the
// window layer; nothing here reads the C or C++ global locale.

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace kinetics {

// The separator that the temperature parse accepts and the reading format
// writes: one ASCII character, '.' until the window layer sets it.
char LocaleDecimalSeparator();

// A separator outside printable ASCII, or one that would make a number
// ambiguous (a digit, a sign, an exponent letter, a space), falls back to '.'.
void SetLocaleDecimalSeparator(char separator);

// Replaces every '.' and ',' by the locale decimal separator, so that a
// student may type either; every other character, and the length, stay.
std::string FixDecimalSeparator(std::string_view text);

// Reads a temperature typed by the user:
//   spaces* [+|-] digits* [separator digits*] [(E|e) [+|-] digits*] spaces*
// with at least one digit or the separator before the exponent (a separator
// alone is 0, which is refused). Only the space
// counts as a blank. Exponent digits are taken while the exponent so far is
// below 500. The value is built in extended precision under floating-point
// settings of its own, so nothing traps and the caller's flags stay as they
// were. Answers nullopt when the text is not such a number
// or the number, stored as a double, is not finite and greater than 0.
std::optional<double> ParseTemperature(std::string_view text);

// Writes a concentration as "d.dddddddddddE+dd" with the locale separator:
// the value rounded to 18 significant digits, then half up to the 12 written;
// the exponent has two digits, three from 100 on.
std::string FormatConcentration(double value);

// Plain decimal digits, no leading zeros or blanks.
std::string FormatSeconds(int seconds);

// The value in `format` with `precision` digits after the separator, as
// to_chars writes it, but with the locale separator and a capital "E":
// "1,80E-03".
std::string FormatNumber(double value, std::chars_format format, int precision);

} // namespace kinetics
