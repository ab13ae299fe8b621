// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/SystemSettings.h"

#include "password/SettingsFile.h"

#include <QDir>

#include <algorithm>

namespace kinetics {
namespace {

// Answers questions about the computer's settings by looking up one key at a time in the
// system-wide file. Each getter goes through SystemValue, which reads and checks the file again on
// every call, so an edit shows at the next call. One unreadable line anywhere makes all settings
// count as absent, and each getter then falls back to its own default.
constexpr QLatin1StringView SettingsName("kinetics");

// Returned by reference, so that UseSystemSettingsFolder can assign to the one static string that
// SystemSettingsFile reads.
QString& ChosenFolder() {
  static QString folder;
  return folder;
}

std::optional<QString> SystemValue(const char* key) {
  const std::optional<SettingsText> settings = ReadSettingsFile(SystemSettingsFile());
  if (!settings) {
    return std::nullopt;
  }
  return settings->Value(QString::fromLatin1(key));
}

} // namespace

QString BuiltInSystemSettingsFolder() { return QStringLiteral(KINETICS_SYSTEM_SETTINGS_FOLDER); }

void UseSystemSettingsFolder(const QString& folder) { ChosenFolder() = folder; }

QString SystemSettingsFile() {
  const QString folder = ChosenFolder().isEmpty() ? BuiltInSystemSettingsFolder() : ChosenFolder();
  // The name serves as both folder and file: /etc/xdg gives /etc/xdg/kinetics/kinetics.conf.
  // cleanPath drops the doubled slash when the folder ends in one.
  return QDir::cleanPath(folder + u'/' + SettingsName + u'/' + SettingsName +
                         QStringLiteral(".conf"));
}

std::optional<QString> AnswerPasswordHash() {
  std::optional<QString> hash = SystemValue(AnswerPasswordKey);
  if (!hash || hash->isEmpty()) {
    return std::nullopt;
  }
  return hash;
}

SelfCheckValue ReadSelfCheckValue(const QString& value) {
  // " Off " becomes "off" and so reads as Off.
  const QString word = value.trimmed().toLower();
  if (word == u"false" || word == u"no" || word == u"off" || word == u"0") {
    return SelfCheckValue::Off;
  }
  if (word == u"true" || word == u"yes" || word == u"on" || word == u"1") {
    return SelfCheckValue::On;
  }
  return SelfCheckValue::Unknown;
}

bool SelfCheckEnabled() {
  const std::optional<QString> value = SystemValue(SelfCheckKey);
  return !value || ReadSelfCheckValue(*value) != SelfCheckValue::Off;
}

QStringList KnownLanguages() { return {QStringLiteral("en"), QStringLiteral("ru")}; }

// The comparison is case-sensitive: "EN" is not known.
bool IsKnownLanguage(const QString& code) { return KnownLanguages().contains(code); }

std::optional<QString> LanguageSetting() {
  const std::optional<QString> code = SystemValue(LanguageKey);
  if (code && IsKnownLanguage(*code)) {
    return code;
  }
  return std::nullopt;
}

bool IsStorableHandInFolder(const QString& folder) {
  // These characters would break SetValue's precondition; an empty folder passes.
  const bool plain = std::none_of(folder.begin(), folder.end(), [](QChar c) {
    return c == u'"' || c == u'\\' || c.category() == QChar::Other_Control;
  });
  return plain && (folder.isEmpty() || folder.startsWith(u'/'));
}

std::optional<QString> HandInFolderSetting() {
  const std::optional<QString> folder = SystemValue(HandInFolderKey);
  if (folder && !folder->isEmpty() && folder->startsWith(u'/')) {
    return folder;
  }
  return std::nullopt;
}

} // namespace kinetics
