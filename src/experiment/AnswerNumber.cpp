// SPDX-License-Identifier: GPL-3.0-or-later
#include "experiment/AnswerNumber.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "experiment/FloatingPoint.h"
#include "experiment/TypedNumber.h"

namespace kinetics {

namespace {

NumberGrammar TypedNumberGrammar() {
  NumberGrammar grammar;
  grammar.blanks = " \t";
  grammar.separators = ".,"; // whatever the locale's
  grammar.exponentNeedsDigits = true;
  return grammar;
}

// The value of a scanned number, correctly rounded; nullopt for one that is
// not finite and greater than 0, which neither k nor E can be.
std::optional<double> ValueOf(const ScannedNumber& number) {
  const std::string& plain = number.plain;
  const OwnFloatingPointSettings floatingPoint;
  double value = 0.0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (error != std::errc{} || end != plain.data() + plain.size()) {
    return std::nullopt; // out of range: beyond any double, or below the smallest
  }
  if (!std::isfinite(value) || !(value > 0.0)) {
    return std::nullopt;
  }
  return value;
}

} // namespace

std::optional<double> ReadTypedNumber(std::string_view text) {
  const std::optional<ScannedNumber> number = ScanNumber(text, TypedNumberGrammar());
  return number ? ValueOf(*number) : std::nullopt;
}

std::string ShownTypedNumber(std::string_view text) {
  // The blanks around it are the scanner's to skip, and no part of the number.
  const std::string_view blanks = TypedNumberGrammar().blanks;
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) {
    return {};
  }
  return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

} // namespace kinetics
