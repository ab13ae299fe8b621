// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/SystemSettings.h"

#include "password/SettingsFile.h"

#include <QDir>
#include <QLibraryInfo>
#include <QSettings>
#include <QStringList>

namespace kinetics {
namespace {

constexpr QLatin1StringView SettingsName("kinetics");

std::optional<QString> SystemValue(const char* key) {
  const std::optional<SettingsText> settings = ReadSettingsFile(SystemSettingsFile());
  if (!settings) {
    return std::nullopt;
  }
  return settings->Value(QString::fromLatin1(key));
}

} // namespace

QString SystemSettingsFile() {
  // Qt is asked for a file beneath ours, which cannot exist as ours is a file:
  // asking for ours, or the organisation-wide one, would make Qt open it, and a
  // FIFO there would hang the program.
  const QString probe = QStringLiteral("%1/%1.conf/none").arg(SettingsName);
  const QString probeFile =
      QSettings(QSettings::NativeFormat, QSettings::SystemScope, probe).fileName();
  const QString name = SettingsName + QStringLiteral(".conf");
  const QString probeTail = u'/' + probe + QStringLiteral(".conf");
  QString folder = QDir::cleanPath(probeFile).chopped(probeTail.size());
  if (folder.isEmpty()) {
    folder = QStringLiteral("/");
  }
  // Qt takes that scope's folder from the first of XDG_CONFIG_DIRS, which every
  // user sets at will; such a folder is replaced with Qt's built-in one. Qt
  // joins each listed folder, even an empty or a relative one, with the name.
  const QString cleanProbe = QDir::cleanPath(probeFile);
  const QString variable = qEnvironmentVariable("XDG_CONFIG_DIRS");
  for (const QString& listed : variable.isEmpty() ? QStringList() : variable.split(u':')) {
    const QString base = listed.isEmpty() ? QString() : QDir(listed).absolutePath();
    if (QDir::cleanPath(base + probeTail) == cleanProbe) {
      folder = QLibraryInfo::path(QLibraryInfo::SettingsPath);
      break;
    }
  }
  return QDir::cleanPath(folder + u'/' + SettingsName + u'/' + name);
}

std::optional<QString> AnswerPasswordHash() {
  std::optional<QString> hash = SystemValue(AnswerPasswordKey);
  if (!hash || hash->isEmpty()) {
    return std::nullopt;
  }
  return hash;
}

bool SelfCheckEnabled() { return SystemValue(SelfCheckKey) != QStringLiteral("false"); }

std::optional<QString> LanguageSetting() {
  const std::optional<QString> code = SystemValue(LanguageKey);
  if (code == u"en" || code == u"ru") {
    return code;
  }
  return std::nullopt;
}

} // namespace kinetics
