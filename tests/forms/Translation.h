// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QTranslator>

#include <cstdlib>

// The program's English, installed for the scope's length, as
// `kinetics --language en` installs it for the program's.
class EnglishTexts {
public:
  EnglishTexts() {
    if (!m_translator.load(QStringLiteral(":/i18n/kinetics_en.qm"))) {
      qFatal("the English translation is not in the program's resources");
    }
    QCoreApplication::installTranslator(&m_translator);
  }
  ~EnglishTexts() { QCoreApplication::removeTranslator(&m_translator); }
  EnglishTexts(const EnglishTexts&) = delete;
  EnglishTexts& operator=(const EnglishTexts&) = delete;

private:
  QTranslator m_translator;
};
