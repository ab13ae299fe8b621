// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The computer's own settings of Kinetics, in one system-wide INI file that
// every user reads and only its owner (normally root) writes, so that a
// student's own settings can change none of them: the hash of the teacher's
// password, whether the student's self-check is on, and the interface's
// language. The tool kinetics-set-password writes them; the program only reads.

#include <QString>

#include <optional>

namespace kinetics {

inline constexpr char AnswerPasswordKey[] = "AnswerPassword";
// The literal value "false" switches the student's self-check off; absent or
// anything else leaves it on.
inline constexpr char SelfCheckKey[] = "SelfCheck";
// "en" or "ru".
inline constexpr char LanguageKey[] = "Language";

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

// False only when SystemSettingsFile() holds SelfCheck=false; the student's own
// settings are never consulted.
bool SelfCheckEnabled();

// The language the computer's settings ask for, "en" or "ru" as written;
// nullopt when the file or the key is missing or names no such language.
std::optional<QString> LanguageSetting();

} // namespace kinetics
