#pragma once

#include <QTest>

#include "forms/TApplication.h"

// Like QTEST_MAIN, but on the program's own application object, so tests see
// its look, its resources and its error report.
#define KINETICS_TEST_MAIN(TestClass)                                                              \
  int main(int argc, char* argv[]) {                                                               \
    TApplication application(argc, argv);                                                          \
    TestClass test;                                                                                \
    return QTest::qExec(&test, argc, argv);                                                        \
  }
