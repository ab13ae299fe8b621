// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The rules of the teacher's tool for a new password: what the program's
// password box can type, how a password is drawn, and what a typed one is
// worth. The program itself only ever compares; it never needs these.

#include "password/Secret.h"

#include <QString>

#include <cstddef>
#include <optional>

namespace kinetics {

// Why the program's password box could never produce a password.
struct PasswordProblem {
  enum class Kind {
    Empty,
    NotUtf8,
    TooLong,          // more than Secret::MaxBytes bytes
    ControlCharacter, // TAB, NUL, ...
    FormatCharacter,  // invisible: U+FEFF, U+200B, ...
    LineSeparator,    // U+2028, U+2029
    UnassignedOrPrivate,
    LowerCase, // the box turns letters into capitals as they are typed
  };
  Kind kind = Kind::Empty;
  std::size_t position = 0; // of the character, counted from 1; 0 for the whole password
  char32_t character = 0;   // only for the invisible kinds
};

// nullopt when the box can produce `password`: it is not empty, fits, is UTF-8,
// and has no character of the kinds above ("STRAßE" fails, as ß is lower case).
std::optional<PasswordProblem> EnterabilityProblem(const Secret& password);
bool IsEnterablePassword(const QString& password);
// A sentence that names the problem's kind and position, never the character
// itself when it is one that can be seen.
QString Describe(const PasswordProblem& problem);

// The characters of a drawn password: capital Latin letters and digits that
// cannot be mistaken for one another (no 0/O, no 1/I), 32 of them, so each
// carries 5 bits and 12 of them 60.
inline constexpr char GeneratedAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
inline constexpr std::size_t GeneratedLength = 12;
// Draws GeneratedLength characters of GeneratedAlphabet into `password`.
void GeneratePassword(Secret& password);

// length × log2 of the alphabet the characters come from: 10 for digits, 26 for
// Latin capitals, 33 for Cyrillic capitals, 33 for ASCII symbols and space,
// 64 for anything else. "20240917" gives 26.6.
double StrengthBits(const Secret& password);
inline constexpr double WeakBelowBits = 40;
// The warning for a password of `bits` whose hash any user can read, given
// how long this computer takes for one hash and how many cores it has; its
// numbers as the default QLocale writes them.
QString StrengthWarning(double bits, double secondsPerHash, unsigned cores);

} // namespace kinetics
