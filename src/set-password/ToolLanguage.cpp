// SPDX-License-Identifier: GPL-3.0-or-later
#include "set-password/ToolLanguage.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QTranslator>

namespace kinetics {
namespace {

bool SpeaksRussian() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const QByteArray locale = qgetenv(name);
    if (!locale.isEmpty()) {
      return locale.startsWith("ru");
    }
  }
  return false;
}

} // namespace

void SpeakTheLocalesLanguage() {
  // Installed for the process's life.
  static QTranslator russian;
  if (SpeaksRussian() && russian.load(QStringLiteral(":/i18n/kinetics-set-password_ru.qm"))) {
    QCoreApplication::installTranslator(&russian);
  }
}

} // namespace kinetics
