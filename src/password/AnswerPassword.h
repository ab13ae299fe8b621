#pragma once

// The teacher's password that unlocks the answer key. Only an Argon2id hash of it
// is kept, under the key AnswerPassword in one system-wide INI file that every
// user reads and only its owner (normally root) writes, so a student's own
// settings cannot put a hash of their choosing in the teacher's place. The tool
// kinetics-set-password writes that hash; the program only ever reads it.

#include <QString>

#include <optional>
#include <string>

namespace kinetics {

inline constexpr char AnswerPasswordKey[] = "AnswerPassword";

// True when the program's password box can produce `password` at all: the box
// turns letters into capitals as they are typed, so a password counts only when
// it is not empty and upper-casing changes none of it ("STRAßE" fails too).
bool IsEnterablePassword(const QString& password);

// An Argon2id hash string (libsodium's crypto_pwhash_str format, interactive
// limits, random salt) of the password's UTF-8 bytes. Throws std::runtime_error
// when libsodium cannot start or the memory for hashing is not available.
std::string HashPassword(const QString& password);

// True only when `hash` is an Argon2id hash string with the very limits that
// HashPassword uses and `typed` is its password. Any other hash is refused
// without trying it, since its parameters would decide how much memory and time
// the check takes; nothing is ever reported.
bool VerifyPassword(const QString& hash, const QString& typed);

// The system-wide settings file: QSettings' system scope in the native (INI)
// format,
// organisation and application "kinetics", on Debian
// /etc/xdg/kinetics/kinetics.conf. Qt would place that scope in the first folder
// of XDG_CONFIG_DIRS, a variable every user sets at will; such a folder is
// replaced with Qt's built-in one. A folder chosen with QSettings::setPath is
// kept, which is how the tests point it at a temporary folder.
QString SystemSettingsFile();

// The hash stored in SystemSettingsFile(), or nullopt when the file is missing,
// unreadable or malformed, or the value is absent, empty or not a single string
// (an unquoted value with commas reads as a list). Reading never writes or
// creates anything.
std::optional<QString> AnswerPasswordHash();

// True when a password is configured and `typed` is it; with none configured,
// or a malformed one, the answer key stays locked.
bool MatchesAnswerPassword(const QString& typed);

} // namespace kinetics
