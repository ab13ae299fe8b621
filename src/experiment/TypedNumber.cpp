// SPDX-License-Identifier: GPL-3.0-or-later
#include "experiment/TypedNumber.h"

#include <algorithm>

namespace kinetics {

namespace {

// Beyond any double's exponent, and far from int's bounds.
constexpr int ExponentBound = 1'000'000;

// A forward-only reader over text it does not own, so the text must outlive it. What it has taken
// is never given back.
class Cursor {
public:
  explicit Cursor(std::string_view text) : m_text(text) {}

  // The '\0' at the end is neither a digit nor a sign, so the loops and tests that peek stop there
  // without a bounds check.
  char Peek() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }
  bool TakeOneOf(std::string_view set) {
    if (m_at < m_text.size() && set.find(m_text[m_at]) != std::string_view::npos) {
      ++m_at;
      return true;
    }
    return false;
  }
  // Does not check for the end, so call it only after Peek has shown a character to take.
  char Take() { return m_text[m_at++]; }
  void SkipAll(std::string_view set) {
    while (TakeOneOf(set)) {
    }
  }
  bool AtEnd() const { return m_at == m_text.size(); }

private:
  std::string_view m_text;
  std::size_t m_at = 0;
};

// Digits into the mantissa; answers how many.
int TakeDigits(Cursor& cursor, ScannedNumber& number) {
  int count = 0;
  while (IsDigit(cursor.Peek())) {
    const char digit = cursor.Take();
    number.digits += digit;
    number.plain += digit;
    ++count;
  }
  return count;
}

// A number without an exponent succeeds; false means an exponent was begun but lacks the digits
// the grammar demands.
bool TakeExponent(Cursor& cursor, const NumberGrammar& grammar, ScannedNumber& number) {
  if (!cursor.TakeOneOf("Ee")) {
    return true;
  }
  number.plain += 'e';
  bool negative = false;
  if (cursor.Peek() == '+' || cursor.Peek() == '-') {
    negative = cursor.Peek() == '-';
    number.plain += cursor.Take();
  }
  int digits = 0;
  int exponent = 0;
  // With a limit of 100, "1234" gives 1, 12, 123 and then stops; the 4 left over makes ScanNumber
  // refuse the text.
  while (IsDigit(cursor.Peek()) &&
         (grammar.exponentLimit == 0 || exponent < grammar.exponentLimit)) {
    const char digit = cursor.Take();
    number.plain += digit;
    // Capped at each step, so the product never passes 10,000,009 and int can't overflow, while
    // plain keeps all the digits taken.
    exponent = std::min(exponent * 10 + (digit - '0'), ExponentBound);
    ++digits;
  }
  number.exponent = negative ? -exponent : exponent;
  return digits > 0 || !grammar.exponentNeedsDigits;
}

} // namespace

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::optional<ScannedNumber> ScanNumber(std::string_view text, const NumberGrammar& grammar) {
  Cursor cursor(text);
  ScannedNumber number;
  cursor.SkipAll(grammar.blanks);
  if (grammar.sign && (cursor.Peek() == '+' || cursor.Peek() == '-')) {
    // A plus is taken but left out of plain, since std::from_chars accepts no leading plus.
    number.negative = cursor.Take() == '-';
    if (number.negative) {
      number.plain += '-';
    }
  }

  int mantissaDigits = TakeDigits(cursor, number);
  if (cursor.TakeOneOf(grammar.separators)) {
    number.plain += '.';
    // "1,80E-03" ends with digits "180", fractionDigits 2, exponent -3 and plain "1.80e-03".
    number.fractionDigits = TakeDigits(cursor, number);
    mantissaDigits += number.fractionDigits;
  }
  // The count covers both sides of the separator, so "5," and ",5" pass but "," alone does not.
  if (mantissaDigits == 0) {
    return std::nullopt;
  }
  if (!TakeExponent(cursor, grammar, number)) {
    return std::nullopt;
  }
  cursor.SkipAll(grammar.blanks);
  if (!cursor.AtEnd()) {
    return std::nullopt;
  }
  return number;
}

} // namespace kinetics
