// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/PasswordRules.h"

#include "password/Sodium.h"
#include "password/ToolText.h"

#include <QChar>
#include <QLocale>

#include <sodium.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace kinetics {
namespace {

// The next code point of strict UTF-8 (no overlong forms, surrogates or values
// past U+10FFFF), or nullopt.
std::optional<char32_t> NextCodePoint(const Secret& text, std::size_t& at) {
  // The cast matters where char is signed: without it a byte such as 0xC3 would be negative and
  // the mask and range tests below would go wrong.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text.data()[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  char32_t code = 0;
  // The smallest code point that needs this many bytes. A smaller result is an overlong form: C0
  // 80 decodes to 0, below 0x80, and is refused.
  char32_t least = 0;
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    // A continuation byte (0x80 to 0xBF) or a byte from 0xF8 up cannot start a character.
    return std::nullopt;
  }
  // Checked before the loop reads on, so a sequence cut off at the end of the text is never read
  // past its last byte.
  if (at + length > text.size()) {
    return std::nullopt;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      return std::nullopt;
    }
    // Each continuation byte adds six bits. For "ß", C3 9F: the lead gives 3, and 3 × 64 + 0x1F is
    // U+00DF.
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  if (code < least || code > 0x10FFFF || QChar::isSurrogate(code)) {
    return std::nullopt;
  }
  // The position moves only on success; after nullopt it still points at the bad sequence, so a
  // caller must stop rather than loop again.
  at += length;
  return code;
}

std::optional<PasswordProblem::Kind> UntypeableKind(char32_t c) {
  using Kind = PasswordProblem::Kind;
  switch (QChar::category(c)) {
  case QChar::Other_Control:
    return Kind::ControlCharacter;
  case QChar::Other_Format:
    return Kind::FormatCharacter;
  case QChar::Separator_Line:
  case QChar::Separator_Paragraph:
    return Kind::LineSeparator;
  case QChar::Other_Surrogate:
  case QChar::Other_PrivateUse:
  case QChar::Other_NotAssigned:
    return Kind::UnassignedOrPrivate;
  // The category has to be tested as well as toUpper below: "ß" has no single-character capital,
  // so toUpper(char32_t) returns it unchanged.
  case QChar::Letter_Lowercase:
  case QChar::Letter_Titlecase:
    return Kind::LowerCase;
  default:
    break;
  }
  // Letters the box would still change: ⅰ, ⓐ, a combining ypogegrammeni.
  if (QChar::toUpper(c) != c) {
    return Kind::LowerCase;
  }
  return std::nullopt;
}

} // namespace

std::optional<PasswordProblem> EnterabilityProblem(const Secret& password) {
  using Kind = PasswordProblem::Kind;
  if (!password.IsText()) {
    return PasswordProblem{Kind::NotUtf8, 0, 0};
  }
  if (!password.Fits()) {
    return PasswordProblem{Kind::TooLong, 0, 0};
  }
  if (password.empty()) {
    return PasswordProblem{Kind::Empty, 0, 0};
  }
  // Counts code points, not bytes, and is raised before decoding so that the first character is 1.
  // "STRAßE" stops at the fifth character and gives LowerCase with position 5.
  std::size_t position = 0;
  for (std::size_t at = 0; at < password.size();) {
    ++position;
    const std::optional<char32_t> c = NextCodePoint(password, at);
    if (!c) {
      return PasswordProblem{Kind::NotUtf8, 0, 0};
    }
    if (const std::optional<Kind> kind = UntypeableKind(*c)) {
      // A lower-case letter can be seen, so its value is left out of the result and Describe has
      // nothing to reveal; the other kinds are passed on as a code point.
      const bool visible = *kind == Kind::LowerCase;
      return PasswordProblem{*kind, position, visible ? 0 : *c};
    }
  }
  return std::nullopt;
}

bool IsEnterablePassword(const QString& password) {
  const Secret secret(password);
  return !EnterabilityProblem(secret).has_value();
}

QString Describe(const PasswordProblem& problem) {
  using Kind = PasswordProblem::Kind;
  // Padded to at least four hexadecimal digits, so TAB reads U+0009 and a zero-width space U+200B.
  // Only the kinds worded through the lambda below use it.
  const QString code = QStringLiteral("U+%1")
                           .arg(static_cast<unsigned>(problem.character), 4, 16, QChar(u'0'))
                           .toUpper();
  const auto at = [&](const QString& what) {
    // The position fills %1 first; the two-argument call then fills %2 and %3 together, so nothing
    // in the inserted text is taken for a placeholder.
    return ToolText::tr("character %1 of the password is %2 (%3), which the program's "
                        "password box cannot type")
        .arg(problem.position)
        .arg(what, code);
  };
  switch (problem.kind) {
  case Kind::Empty:
    return ToolText::tr("the password is empty");
  case Kind::NotUtf8:
    return ToolText::tr("the password is not valid UTF-8 text");
  case Kind::TooLong:
    return ToolText::tr("password too long: more than %1 bytes").arg(Secret::MaxBytes);
  case Kind::ControlCharacter:
    return at(ToolText::tr("a control character"));
  case Kind::FormatCharacter:
    return at(ToolText::tr("an invisible format character"));
  case Kind::LineSeparator:
    return at(ToolText::tr("a line or paragraph separator"));
  case Kind::UnassignedOrPrivate:
    return at(ToolText::tr("an unassigned or private-use character"));
  case Kind::LowerCase:
    break;
  }
  return ToolText::tr(
             "character %1 of the password is a lower-case letter (one that changes when "
             "upper-cased), which the program's password box can never produce: it turns "
             "letters into capitals as they are typed. Use capitals, digits and symbols only")
      .arg(problem.position);
}

void GeneratePassword(Secret& password) {
  // Tested before the password is cleared, so when this throws the caller's password is still as
  // it was.
  if (!SodiumReady()) {
    throw std::runtime_error("libsodium could not be initialised");
  }
  password.Clear();
  // sizeof counts the terminating NUL, hence 33 - 1 = 32. Without the subtraction a NUL could be
  // drawn into the password.
  constexpr auto Letters = static_cast<std::uint32_t>(sizeof GeneratedAlphabet - 1);
  for (std::size_t i = 0; i < GeneratedLength; ++i) {
    // randombytes_uniform gives each index from 0 to 31 the same chance, which the figure of 5
    // bits a character depends on.
    password.Append(GeneratedAlphabet[randombytes_uniform(Letters)]);
  }
}

double StrengthBits(const Secret& password) {
  bool digits = false;
  bool latin = false;
  bool cyrillic = false;
  bool symbols = false;
  bool other = false;
  std::size_t length = 0;
  for (std::size_t at = 0; at < password.size();) {
    const std::optional<char32_t> c = NextCodePoint(password, at);
    if (!c) {
      // Text that is not UTF-8 is worth nothing, whatever was counted before the bad sequence.
      return 0;
    }
    ++length;
    if (*c >= U'0' && *c <= U'9') {
      digits = true;
    } else if (*c >= U'A' && *c <= U'Z') {
      // The ranges hold capitals only; a lower-case letter would count as "other" and add 64.
      // Callers get a meaningful figure for passwords that EnterabilityProblem accepts.
      latin = true;
    } else if ((*c >= U'А' && *c <= U'Я') || *c == U'Ё') {
      cyrillic = true;
    } else if (*c >= 0x20 && *c < 0x7F) {
      symbols = true;
    } else {
      other = true;
    }
  }
  // A class counts once, however many of its characters occur: "AB12" has an alphabet of 36 and
  // gives 4 × log2(36), about 20.7 bits.
  const int alphabet = (digits ? 10 : 0) + (latin ? 26 : 0) + (cyrillic ? 33 : 0) +
                       (symbols ? 33 : 0) + (other ? 64 : 0);
  // An empty password leaves the alphabet at 0, whose logarithm is not finite, so it is answered
  // with 0.
  return alphabet < 2 ? 0.0 : static_cast<double>(length) * std::log2(alphabet);
}

QString StrengthWarning(double bits, double secondsPerHash, unsigned cores) {
  constexpr double Week = 7 * 24 * 3600.0;
  // Hashes computed in a week with one hash running on each core. The lower bounds make 0 cores
  // count as one and keep a time of 0 from dividing by zero.
  const double perWeek = Week * std::max(1U, cores) / std::max(secondsPerHash, 1e-6);
  const double candidates = std::exp2(bits);
  QString reach;
  // With 4 cores at 0.1 s a hash, perWeek is 24,192,000. Six digits are 1,000,000 candidates,
  // tried in about 0.3 days; eight digits are 100,000,000, so the other branch says one in 5 (4.13
  // rounded up).
  if (perWeek >= candidates) {
    reach = ToolText::tr("tries every one of them in about %1 days, less than a week")
                .arg(QLocale().toString(candidates / perWeek * 7, 'f', 1));
  } else {
    reach = ToolText::tr("tries one in %1 of them in a week")
                .arg(QLocale().toString(std::ceil(candidates / perWeek), 'f', 0));
  }
  return ToolText::tr(
             "warning: this password is worth about %1 bits. Its hash can be read by every "
             "user, and one computer like this one (%2 cores, %3 s a hash) %4. "
             "kinetics-set-password --generate draws one of 60 bits.")
      .arg(QLocale().toString(bits, 'f', 0))
      .arg(std::max(1U, cores))
      .arg(QLocale().toString(secondsPerHash, 'f', 2), reach);
}

} // namespace kinetics
