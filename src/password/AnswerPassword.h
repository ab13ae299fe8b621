// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The teacher's password that unlocks the answer key. Only an Argon2id hash of it
// is kept, under the key AnswerPassword in one system-wide INI file that every
// user reads and only its owner (normally root) writes, so a student's own
// settings cannot put a hash of their choosing in the teacher's place. The tool
// kinetics-set-password writes that hash; the program only ever reads it.

#include "password/Secret.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <string>

namespace kinetics {

inline constexpr char AnswerPasswordKey[] = "AnswerPassword";
// The second system setting: the literal value "false" switches the student's
// self-check off; absent or anything else leaves it on.
inline constexpr char SelfCheckKey[] = "SelfCheck";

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
// how long this computer takes for one hash and how many cores it has.
QString StrengthWarning(double bits, double secondsPerHash, unsigned cores);

// An Argon2id hash string (libsodium's crypto_pwhash_str format, interactive
// limits, random salt) of the password's UTF-8 bytes. Throws std::runtime_error
// when libsodium cannot start or the memory for hashing is not available.
std::string HashPassword(const Secret& password);
std::string HashPassword(const QString& password);

// True only when `hash` is an Argon2id hash string with the very parameters
// that HashPassword uses (version, memory, passes and parallelism, salt and
// hash lengths) and `typed` is its password. Any other hash is refused without
// trying it, since its parameters would decide how much memory and time the
// check takes; nothing is ever reported.
bool VerifyPassword(const QString& hash, const Secret& typed);
bool VerifyPassword(const QString& hash, const QString& typed);

// The system-wide settings file: QSettings' system scope in the native (INI)
// format, organisation and application "kinetics", on Debian
// /etc/xdg/kinetics/kinetics.conf. Qt would place that scope in the first folder
// of XDG_CONFIG_DIRS, a variable every user sets at will; such a folder is
// replaced with Qt's built-in one. A folder chosen with QSettings::setPath is
// kept, which is how the tests point it at a temporary folder.
QString SystemSettingsFile();

// The hash stored in SystemSettingsFile(), or nullopt when the file is missing,
// not a regular file of at most 64 KiB, unreadable or malformed, or the value
// is absent, empty or not a single string (an unquoted value with commas reads
// as a list). Reading never waits, writes or creates anything.
std::optional<QString> AnswerPasswordHash();

// True when a password is configured and `typed` is it; with none configured,
// or a malformed one, the answer key stays locked.
bool MatchesAnswerPassword(const QString& typed);

// False only when SystemSettingsFile() holds SelfCheck=false; the student's own
// settings are never consulted.
bool SelfCheckEnabled();

} // namespace kinetics
