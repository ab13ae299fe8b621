// SPDX-License-Identifier: GPL-3.0-or-later
#include "set-password/ToolLanguage.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QLocale>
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
  // The numbers speak the same language as the words: "0,05 с" in Russian.
  QLocale numbers = QLocale::c();
  if (SpeaksRussian() && russian.load(QStringLiteral(":/i18n/kinetics-set-password_ru.qm"))) {
    QCoreApplication::installTranslator(&russian);
    numbers = QLocale(QLocale::Russian, QLocale::Russia);
  }
  numbers.setNumberOptions(QLocale::OmitGroupSeparator);
  QLocale::setDefault(numbers);
}

} // namespace kinetics
