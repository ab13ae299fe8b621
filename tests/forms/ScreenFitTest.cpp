// SPDX-License-Identifier: GPL-3.0-or-later
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "FormsTest.h"
#include "lab/LabWindow.h"
#include "main/AnswersWindow.h"
#include "main/MainWindow.h"
#include "shared/ScreenFit.h"

// Placement on the screen. CTest runs this on screens of several sizes and
// scale factors; the windows' checks hold on each.
class ScreenFitTest : public QObject {
  Q_OBJECT

  // One session for the whole run of the tests, as the program has one.
  kinetics::LabSession session{1};
  const kinetics::ExperimentState& state = session.State();

  // Asked anew at each call. The available geometry leaves out the space that panels and docks
  // reserve, so it can be smaller than the screen and need not start at (0, 0).
  static QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

private slots:
  // Qt Test runs this once before the first test, so the log of a failed run shows which screen
  // size and scale it had.
  void initTestCase() {
    qInfo() << "available area" << available() << "scale"
            << QGuiApplication::primaryScreen()->devicePixelRatio();
  }

  // A 100×50 frame on an area from (0, 20) to (639, 479): a panel above it.
  void frameMovesTheLeastDistance_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QPoint>("placed");
    QTest::addRow("fits where asked") << QRect(10, 30, 100, 50) << QPoint(10, 30);
    QTest::addRow("touches the right edge") << QRect(540, 30, 100, 50) << QPoint(540, 30);
    // The frame would end at 600 + 100 = 700, past the area's 640, so x goes back by 60 to 540.
    // The row above ends at exactly 640 and must stay put.
    QTest::addRow("past the right edge") << QRect(600, 30, 100, 50) << QPoint(540, 30);
    QTest::addRow("past the bottom") << QRect(10, 450, 100, 50) << QPoint(10, 430);
    QTest::addRow("past the corner") << QRect(600, 450, 100, 50) << QPoint(540, 430);
    QTest::addRow("under the panel") << QRect(10, 0, 100, 50) << QPoint(10, 20);
    QTest::addRow("left of the screen") << QRect(-30, 30, 100, 50) << QPoint(0, 30);
    // No position holds a frame 700 wide in an area of 640, so the left edge is the one kept in
    // view, at x = 0. For the frame that is too tall, in the next row, it is the top edge, at y =
    // 20.
    QTest::addRow("wider than the area") << QRect(600, 30, 700, 50) << QPoint(0, 30);
    QTest::addRow("taller than the area") << QRect(10, 300, 100, 500) << QPoint(10, 20);
  }
  void frameMovesTheLeastDistance() {
    QFETCH(QRect, frame);
    QFETCH(QPoint, placed);
    QCOMPARE(FitOnScreen(frame, QRect(0, 20, 640, 460)), placed);
  }

  void frameOnASecondScreen() {
    // This area starts at x = 1024 and ends at 1024 + 1280 = 2304, so a frame from 1900 to 2200
    // stays where it is. This would fail if the fit took the area's width for its right edge.
    QCOMPARE(FitOnScreen(QRect(1900, 100, 300, 200), QRect(1024, 0, 1280, 1024)),
             QPoint(1900, 100));
    // Both directions move: x becomes 2304 - 300 = 2004 and y becomes 1024 - 200 = 824.
    QCOMPARE(FitOnScreen(QRect(2200, 900, 300, 200), QRect(1024, 0, 1280, 1024)),
             QPoint(2004, 824));
  }

  void mainWindowStartsOnTheScreen() {
    MainWindow main(session, [](const QString&) {});
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QVERIFY2(available().contains(main.frameGeometry()), "the main window is off the screen");
    // The place the window asks for is checked only when the whole frame fits there. On a smaller
    // screen the window has to move, and the check above is the one that counts.
    const QRect designed(QPoint(192, 103), main.frameGeometry().size());
    if (available().contains(designed)) {
      QCOMPARE(main.frameGeometry().topLeft(), designed.topLeft());
    }
  }

  // Beside the main window whenever it fits there, else whole on the screen.
  void labWindowOpensBesideOrOnTheScreen() {
    MainWindow main(session, [](const QString&) {});
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QRect lab;
    // Queued before the click, because the lab window has to be examined while the click is still
    // being handled. The lambda runs from the event loop that the click enters, and fills lab for
    // the checks after it.
    QTimer::singleShot(0, &main, [&] {
      QVERIFY(theLabWindow != nullptr);
      // Closes the lab window even when a QVERIFY below returns early from the lambda, so that the
      // click's handling can end.
      const auto closer = qScopeGuard([] { theLabWindow->close(); });
      QVERIFY(QTest::qWaitForWindowExposed(theLabWindow));
      lab = theLabWindow->frameGeometry();
    });
    QTest::mouseClick(main.findChild<QPushButton*>(QStringLiteral("labWorkButton")),
                      Qt::LeftButton);

    // A QVERIFY that fails in the lambda leaves the lambda alone and not this function. The
    // rectangle is then still empty, and the test stops here.
    QVERIFY(!lab.isEmpty());
    QVERIFY2(available().contains(lab), "the lab window is not whole on the screen");
    // QRect::topRight() is the last column inside the frame, x + width - 1, so one more pixel
    // gives the first free column. A main window at x = 192 and 400 wide has its right edge at
    // 591, and the lab window belongs at 592.
    const QRect beside(main.frameGeometry().topRight() + QPoint(1, 0), lab.size());
    if (available().contains(beside)) {
      QCOMPARE(lab.topLeft(), beside.topLeft());
    }
  }

  void answerWindowOpensOnTheScreen() {
    AnswersWindow answers;
    answers.show();
    QVERIFY(QTest::qWaitForWindowExposed(&answers));
    QVERIFY2(available().contains(answers.frameGeometry()), "the answer window is off the screen");
  }
};

KINETICS_TEST_MAIN(ScreenFitTest)
#include "ScreenFitTest.moc"
