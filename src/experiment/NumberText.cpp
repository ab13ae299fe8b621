// SPDX-License-Identifier: GPL-3.0-or-later
#include "experiment/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "experiment/FloatingPoint.h"
#include "experiment/TypedNumber.h"

namespace kinetics {

namespace {

char decimalSeparator = '.';

// Largest exponent that a typed number may carry; more digits are rejected.
constexpr int ExponentLimit = 500;

long double ScaleByPowerOfTen(long double value, int exponent) {
  const auto scale = [](long double x, int step) {
    const long double power = std::pow(10.0L, static_cast<long double>(std::abs(step)));
    return step >= 0 ? x * power : x / power;
  };
  // A power of ten beyond the extended range would overflow even where the
  // scaled value still fits, so such a scale is applied in two halves.
  constexpr int LargestExtendedPower = 4900;
  if (std::abs(exponent) <= LargestExtendedPower) {
    return scale(value, exponent);
  }
  return scale(scale(value, exponent / 2), exponent - exponent / 2);
}

std::string Decimal(int number) {
  std::array<char, 16> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
  return {buffer.data(), result.ptr}; // 16 characters hold any int
}

// Values from here on round to infinity when stored as a double: DBL_MAX plus
// half of its last unit.
constexpr long double DoubleOverflowThreshold =
    static_cast<long double>(std::numeric_limits<double>::max()) + 0x1p970L;

// The number's size built digit by digit in extended precision, then scaled
// by its power of ten; nullopt when it does not fit a double.
std::optional<long double> ExtendedMagnitude(const ScannedNumber& number) {
  long double mantissa = 0.0L;
  for (const char digit : number.digits) {
    mantissa = mantissa * 10.0L + (digit - '0');
  }
  if (std::isinf(mantissa)) {
    return std::nullopt;
  }
  long double value = 0.0L;
  if (mantissa != 0.0L) {
    // A digit string of any length shifts the scale; keep it within int.
    const long long scale = static_cast<long long>(number.exponent) - number.fractionDigits;
    constexpr long long beyondAnyRange = 20000;
    if (scale > beyondAnyRange) {
      return std::nullopt;
    }
    value = scale < -beyondAnyRange ? 0.0L : ScaleByPowerOfTen(mantissa, static_cast<int>(scale));
  }
  if (std::isinf(value) || value >= DoubleOverflowThreshold) {
    return std::nullopt;
  }
  return value;
}

// A value's 18 significant digits, rounded to nearest, and its power of ten.
struct DecimalDigits {
  std::array<int, 18> digits{};
  int exponent = 0;
};

// The digits a concentration is written with, and the one after them that
// rounds them.
constexpr std::size_t WrittenDigits = 12;

std::optional<DecimalDigits> EighteenDigits(double magnitude) {
  // "d.ddddddddddddddddde±x"
  std::array<char, 40> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                          std::chars_format::scientific, 17);
  if (error != std::errc{}) {
    return std::nullopt;
  }
  const std::string_view scientific(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
  const std::size_t exponentAt = scientific.find('e');
  DecimalDigits result;
  std::size_t count = 0;
  for (std::size_t k = 0; k < exponentAt; ++k) {
    if (IsDigit(scientific[k])) {
      result.digits[count++] = scientific[k] - '0';
    }
  }
  std::from_chars(scientific.data() + exponentAt + 1 + (scientific[exponentAt + 1] == '+'),
                  scientific.data() + scientific.size(), result.exponent);
  return result;
}

// Half up at the first digit not written; a carry out of the first digit
// makes it 1 and raises the exponent.
void RoundToWritten(DecimalDigits& number) {
  if (number.digits[WrittenDigits] < 5) {
    return;
  }
  std::size_t k = WrittenDigits;
  while (k > 0 && number.digits[k - 1] == 9) {
    number.digits[--k] = 0;
  }
  if (k == 0) {
    number.digits[0] = 1;
    ++number.exponent;
  } else {
    ++number.digits[k - 1];
  }
}

// "d.dddddddddddE+dd" with the locale separator; three exponent digits from 100 on.
std::string Written(const DecimalDigits& number) {
  std::string text;
  text += static_cast<char>('0' + number.digits[0]);
  text += decimalSeparator;
  for (std::size_t k = 1; k < WrittenDigits; ++k) {
    text += static_cast<char>('0' + number.digits[k]);
  }
  text += 'E';
  text += number.exponent < 0 ? '-' : '+';
  const int magnitude = std::abs(number.exponent);
  if (magnitude < 10) {
    text += '0';
  }
  text += Decimal(magnitude);
  return text;
}

} // namespace

char LocaleDecimalSeparator() { return decimalSeparator; }

void SetLocaleDecimalSeparator(char separator) {
  const bool printable = separator > ' ' && separator < 0x7f;
  const bool ambiguous = IsDigit(separator) || separator == '+' || separator == '-' ||
                         separator == 'e' || separator == 'E';
  decimalSeparator = printable && !ambiguous ? separator : '.';
}

std::optional<double> ParseTemperature(std::string_view text) {
  const OwnFloatingPointSettings floatingPoint;
  NumberGrammar grammar;
  grammar.blanks = " ";
  grammar.sign = true;
  grammar.separators = std::string_view(&decimalSeparator, 1);
  grammar.exponentLimit = ExponentLimit;
  const std::optional<ScannedNumber> number = ScanNumber(text, grammar);
  if (!number) {
    return std::nullopt;
  }
  const std::optional<long double> magnitude = ExtendedMagnitude(*number);
  if (!magnitude) {
    return std::nullopt;
  }
  const double stored = static_cast<double>(number->negative ? -*magnitude : *magnitude);
  if (!(stored > 0.0)) {
    return std::nullopt;
  }
  return stored;
}

std::string FormatConcentration(double value) {
  if (std::isnan(value)) {
    return "NAN";
  }
  if (std::isinf(value)) {
    return value < 0 ? "-INF" : "INF";
  }
  std::optional<DecimalDigits> digits = EighteenDigits(std::abs(value));
  if (!digits) {
    return "NAN";
  }
  RoundToWritten(*digits);
  std::string text = value < 0 ? "-" : "";
  text += Written(*digits);
  return text;
}

std::string FormatSeconds(int seconds) { return Decimal(seconds); }

std::string FormatNumber(double value, std::chars_format format, int precision) {
  // Enough for any double in scientific form; the fixed form of a large one
  // grows the buffer until it fits.
  std::string text(64, '\0');
  for (;;) {
    const auto [end, error] =
        std::to_chars(text.data(), text.data() + text.size(), value, format, precision);
    if (error == std::errc{}) {
      text.resize(static_cast<std::size_t>(end - text.data()));
      break;
    }
    text.resize(text.size() * 2);
  }
  for (char& c : text) {
    if (c == '.') {
      c = decimalSeparator;
    } else if (c == 'e') {
      c = 'E';
    }
  }
  return text;
}

std::string FixDecimalSeparator(std::string_view text) {
  const char separator = LocaleDecimalSeparator();
  std::string repaired(text);
  for (char& c : repaired) {
    if (c == '.' || c == ',') {
      c = separator;
    }
  }
  return repaired;
}

} // namespace kinetics
