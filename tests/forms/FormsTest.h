#pragma once

#include <QDir>
#include <QRadioButton>
#include <QSettings>
#include <QTest>

#include "app/TApplication.h"

// Clicks a radio button near its indicator: QTest clicks the centre by
// default, which misses on a wide button.
inline void ClickRadio(QRadioButton* radio) {
  QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
}

// The private folder that kinetics_add_qt_test names in XDG_CONFIG_DIRS; a
// test run without it stops rather than read the machine's settings.
inline void UsePrivateSystemSettings() {
  const QString folder = qEnvironmentVariable("XDG_CONFIG_DIRS");
  if (folder.isEmpty() || folder.contains(QLatin1Char(':')) || !QDir(folder).exists()) {
    qFatal("XDG_CONFIG_DIRS must name one private folder for the system-wide settings");
  }
  QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, folder);
}

// Like QTEST_MAIN, but on the program's own application object, so tests see
// its look, its resources and its error report.
// The system-wide settings (the teacher's password, the self-check switch)
// are read from the test's private folder, never from the machine's own.
#define KINETICS_TEST_MAIN(TestClass)                                                              \
  int main(int argc, char* argv[]) {                                                               \
    TApplication application(argc, argv);                                                          \
    UsePrivateSystemSettings();                                                                    \
    TestClass test;                                                                                \
    return QTest::qExec(&test, argc, argv);                                                        \
  }
