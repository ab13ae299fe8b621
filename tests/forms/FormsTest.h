#pragma once

#include <QRadioButton>
#include <QTest>

#include "forms/TApplication.h"

// Clicks a radio button near its indicator: QTest clicks the centre by
// default, which misses on a wide button.
inline void ClickRadio(QRadioButton* radio) {
  QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
}

// Like QTEST_MAIN, but on the program's own application object, so tests see
// its look, its resources and its error report.
#define KINETICS_TEST_MAIN(TestClass)                                                              \
  int main(int argc, char* argv[]) {                                                               \
    TApplication application(argc, argv);                                                          \
    TestClass test;                                                                                \
    return QTest::qExec(&test, argc, argv);                                                        \
  }
