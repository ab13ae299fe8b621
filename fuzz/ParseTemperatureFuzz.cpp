// SPDX-License-Identifier: GPL-3.0-or-later
// Input: the separator to ask for, then the typed text.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"

#include "experiment/NumberText.h"

namespace {

// With more significant digits the mantissa may pass the extended range, which
// makes the text not a number; such texts are not compared with the reference.
constexpr std::size_t ExtendedDigits = 4900;

// Each digit past the 19th rounds the mantissa once more, so a long run may
// drift by a few ulps of double, and may cross the top of the range unless it
// keeps away from it.
struct Tolerance {
  long long ulps;
  long double top; // a reference up to here must parse
};

Tolerance ToleranceFor(std::size_t significantDigits) {
  constexpr auto largest = static_cast<long double>(std::numeric_limits<double>::max());
  return significantDigits <= 100 ? Tolerance{4, largest} : Tolerance{16, largest * (1 - 0x1p-45L)};
}

// The grammar read a second way, to judge the parse without trusting it.
struct Reading {
  bool negative = false;
  std::size_t significantDigits = 0;
  std::string decimal; // the magnitude rewritten for strtold in the "C" locale
};

std::optional<Reading> Read(std::string_view text, char separator) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return std::nullopt;
  }
  std::string_view rest = text.substr(first, text.find_last_not_of(' ') + 1 - first);
  const auto take = [&rest](char c) {
    const bool found = !rest.empty() && rest.front() == c;
    if (found) {
      rest.remove_prefix(1);
    }
    return found;
  };
  const auto takeDigits = [&rest] {
    const std::size_t n = std::min(rest.find_first_not_of("0123456789"), rest.size());
    const std::string_view digits = rest.substr(0, n);
    rest.remove_prefix(n);
    return digits;
  };

  Reading reading;
  reading.negative = take('-');
  if (!reading.negative) {
    take('+');
  }
  const std::string_view whole = takeDigits();
  const bool point = take(separator);
  const std::string_view fraction = point ? takeDigits() : std::string_view{};
  if (whole.empty() && !point) {
    return std::nullopt;
  }

  int exponent = 0;
  if (take('e') || take('E')) {
    const bool down = take('-');
    if (!down) {
      take('+');
    }
    std::string_view digits = takeDigits();
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    // Digits are taken while the exponent is below 500: any three, and a
    // fourth only after a prefix below 500.
    if (digits.size() > 4 || (digits.size() == 4 && digits.substr(0, 3) >= "500")) {
      return std::nullopt;
    }
    for (const char c : digits) {
      exponent = exponent * 10 + (c - '0');
    }
    exponent = down ? -exponent : exponent;
  }
  if (!rest.empty()) {
    return std::nullopt;
  }

  const std::string digits = std::string(whole) + std::string(fraction);
  reading.significantDigits =
      digits.size() - std::min(digits.find_first_not_of('0'), digits.size());
  reading.decimal = "0";
  reading.decimal.append(whole).append(".").append(fraction);
  reading.decimal += "0e" + std::to_string(exponent);
  return reading;
}

long long UlpDistance(double a, double b) {
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return std::llabs(x - y);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  kinetics::SetLocaleDecimalSeparator(static_cast<char>(data[0]));
  const char separator = kinetics::LocaleDecimalSeparator();
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  const std::optional<double> parsed = kinetics::ParseTemperature(text);
  const std::optional<Reading> reading = Read(text, separator);

  if (parsed) {
    Require(std::isfinite(*parsed) && *parsed > 0.0, "an answered value is finite and above 0");
    const std::string grammar = std::string("0123456789eE+- ") + separator;
    Require(text.find_first_not_of(grammar) == std::string_view::npos,
            "a text that parses holds only the grammar's characters");
    Require(kinetics::FixDecimalSeparator(text) == text,
            "a text that parses is left unchanged by the repair");
    Require(reading && !reading->negative, "only a positive number of the grammar parses");
  }

  if (!reading || reading->negative || reading->significantDigits > ExtendedDigits) {
    return 0;
  }
  static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
  const long double reference = strtold_l(reading->decimal.c_str(), nullptr, c);
  const Tolerance tolerance = ToleranceFor(reading->significantDigits);
  if (parsed) {
    // Beyond either end of the range the reference stores as inf or 0, one
    // ulp from the last value that a parse may still answer.
    Require(UlpDistance(*parsed, static_cast<double>(reference)) <= tolerance.ulps,
            "the value agrees with strtold", reading->decimal);
  } else {
    // Half the smallest subnormal is the bottom; a few extended ulps cannot
    // carry a reference from here below it.
    const bool inside =
        reference >= std::numeric_limits<double>::denorm_min() && reference <= tolerance.top;
    Require(!inside, "a positive number inside the double range parses", reading->decimal);
  }
  return 0;
}
