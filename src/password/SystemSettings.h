// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The computer's own settings of Kinetics, in one system-wide INI file that
// every user reads and only its owner (normally root) writes, so that a
// student's own settings can change none of them: the hash of the teacher's
// password, whether the student's self-check is on, and the interface's
// language. The tool kinetics-set-password writes them; the program only reads.

#include <QString>
#include <QStringList>

#include <optional>

namespace kinetics {

inline constexpr char AnswerPasswordKey[] = "AnswerPassword";
// false, no, off or 0 (in any case) switch the student's self-check off; true,
// yes, on, 1 and absence leave it on, and so does any other value.
inline constexpr char SelfCheckKey[] = "SelfCheck";
// "en" or "ru".
inline constexpr char LanguageKey[] = "Language";
// The folder students hand their work in to, an absolute path; empty or
// absent: no hand-in.
inline constexpr char HandInFolderKey[] = "HandInFolder";

// The system-wide settings file, <folder>/kinetics/kinetics.conf: the folder
// is fixed when the program is built (CMake's sysconfdir + "/xdg"; /etc/xdg
// for the package), never taken from Qt, a qt.conf or any variable at run
// time, since every user could choose those.
QString SystemSettingsFile();
// The folder SystemSettingsFile() is in when nothing else was chosen.
QString BuiltInSystemSettingsFolder();
// For tests inside their own process only: the system settings are read from
// `folder` instead (an empty one puts the built-in folder back).
void UseSystemSettingsFolder(const QString& folder);

// The hash stored in SystemSettingsFile(), or nullopt when the file is not
// read (see ReadSettingsFile) or the value is absent, empty or not a single
// string. Reading never waits, writes or creates anything.
std::optional<QString> AnswerPasswordHash();

// What a SelfCheck value means: off, on, or a value that means neither (the
// self-check then stays on).
enum class SelfCheckValue { Off, On, Unknown };
SelfCheckValue ReadSelfCheckValue(const QString& value);

// False only when SystemSettingsFile() switches it off; the student's own
// settings are never consulted.
bool SelfCheckEnabled();

// The languages the program speaks, as the settings file names them: en and ru.
QStringList KnownLanguages();
bool IsKnownLanguage(const QString& code);

// The language the computer's settings ask for, "en" or "ru" as written;
// nullopt when the file or the key is missing or names no such language.
std::optional<QString> LanguageSetting();

// True for a value the tool may store as the hand-in folder: empty, or an
// absolute path without quotes, backslashes or control characters.
bool IsStorableHandInFolder(const QString& folder);

// The hand-in folder SystemSettingsFile() names; nullopt when the file or the
// key is missing or the value is empty or not an absolute path.
std::optional<QString> HandInFolderSetting();

} // namespace kinetics
