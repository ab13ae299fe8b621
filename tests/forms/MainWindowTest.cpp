// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include "LabDriver.h"
#include "lab/LabWindow.h"
#include "main/MainWindow.h"
#include "widgets/GlyphButton.h"

// Exercises MainWindow from outside: its designed geometry and texts, the modal lab window it
// places beside itself, and its popup menu by mouse and keyboard. The tests find child widgets by
// object name, so renaming one in the window breaks them. Every test makes a new window over the
// one shared session, and lab windows are inspected in callbacks run by WhileLabIsOpen while they
// are open. Checks after that call cover what must have disappeared with the lab window.
class MainWindowTest : public QObject {
  Q_OBJECT

  // One session for the whole run of the tests, as the program has one.
  kinetics::LabSession session{1};
  // Bound to the session's own state rather than a copy, which is what lets the timer test notice
  // a late tick. Members are initialized in declaration order, so session has to come first.
  const kinetics::ExperimentState& state = session.State();

private slots:
  // The window is never shown: size, geometry and texts have to be in place once the constructor
  // returns.
  void mainWindowHasItsDesignedLook() {
    MainWindow main(session);
    QCOMPARE(main.size(), QSize(274, 275));
    QCOMPARE(main.windowTitle(), QStringLiteral("Лабораторные работы по химии"));
    auto* picture = main.findChild<QLabel*>(QStringLiteral("picture"));
    QCOMPARE(picture->geometry(), QRect(0, 0, 273, 233));
    QVERIFY(picture->hasScaledContents());
    QCOMPARE(picture->pixmap().size(), QSize(240, 180));
    auto* button = main.findChild<GlyphButton*>(QStringLiteral("labWorkButton"));
    QCOMPARE(button->geometry(), QRect(0, 239, 273, 33));
    QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(button->layoutDirection(), Qt::LeftToRight);
    // A null icon has no sizes, so this fails if the application icon was not loaded.
    QVERIFY(!QApplication::windowIcon().availableSizes().isEmpty());
    // An installed face: one that is not would send the font database
    // through the system's fallbacks before the first paint.
    QVERIFY2(QFontDatabase::hasFamily(main.font().family()), qPrintable(main.font().family()));
    QCOMPARE(main.font().pointSize(), 8);
  }

  void labOpensBesideTheMainWindow_data() {
    QTest::addColumn<QPoint>("position");
    QTest::addRow("designed place") << QPoint(192, 103);
    QTest::addRow("after a move") << QPoint(40, 300);
  }
  // Runs once for each position, so the lab window has to follow the main window instead of using
  // a fixed place.
  void labOpensBesideTheMainWindow() {
    QFETCH(QPoint, position);
    MainWindow main(session);
    main.move(position);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    const QRect outer = main.frameGeometry();
    bool inspected = false;
    WhileLabIsOpen(main, [&](LabWindow& lab) {
      // Compares outer frames, not client areas, so the two windows touch without overlapping. For
      // a frame at x = 40 that is 274 wide, the lab window starts at 314, level with the top of
      // the main window.
      QCOMPARE(lab.frameGeometry().topLeft(), QPoint(outer.left() + outer.width(), outer.top()));
      QCOMPARE(lab.windowTitle(), QStringLiteral("Лабораторная работа №1"));
      QVERIFY(lab.isModal());
      // Reached when the checks above have passed, since a failed one leaves the callback early.
      inspected = true;
    });
    QVERIFY(inspected);
    // After closing, neither the global pointer nor the main window's list of children may still
    // lead to the lab window.
    QCOMPARE(theLabWindow, nullptr);
    QVERIFY(main.findChildren<LabWindow*>().isEmpty());
  }

  void everyOpeningIsAFreshWindow() {
    MainWindow main(session);
    main.show();
    WhileLabIsOpen(main, [&](LabWindow& lab) {
      QTest::keyClicks(lab.findChild<QLineEdit*>(QStringLiteral("temperatureEdit")),
                       QStringLiteral("350"));
    });
    WhileLabIsOpen(main, [&](LabWindow& lab) {
      QCOMPARE(lab.findChild<QLineEdit*>(QStringLiteral("temperatureEdit"))->text(), QString());
    });
  }

  // Closes the lab window 25 times in the middle of a run, then looks for leaked widgets, timers
  // that still tick and unexpected messages.
  void manyOpeningsWithRunsGoingLeaveNothingBehind() {
    QStringList messages;
    MainWindow main(session, [&](const QString& text) { messages << text; });
    main.show();
    // The comparison at the end is exact, so nothing in this test may create a lasting widget
    // outside the loop after this point.
    const qsizetype widgetsBefore = QApplication::allWidgets().size();
    for (int opening = 0; opening < 25; ++opening) {
      QPointer<QTimer> timer;
      QPointer<LabWindow> window;
      WhileLabIsOpen(main, [&](LabWindow& lab) {
        window = &lab;
        // The timer is not a widget, so the widget count would miss it; this pointer tracks it
        // separately.
        timer = Control<QTimer>(lab, "tickTimer");
        lab.findChild<QCheckBox*>(QStringLiteral("speedUpBox"))->setChecked(true);
        StartLab(lab, QStringLiteral("300"), WithoutCatalyst, RandomOrder);
        QVERIFY(timer->isActive());
        Tick(lab);
      });
      QVERIFY(window.isNull());
      QVERIFY2(timer.isNull(), "a timer outliving its window could still tick");
      const int elapsed = state.elapsedSeconds;
      // Handles events already waiting, a timeout among them, before the elapsed time is compared
      // again.
      QCoreApplication::processEvents();
      QCOMPARE(state.elapsedSeconds, elapsed);
    }
    QCOMPARE(QApplication::allWidgets().size(), widgetsBefore);
    QCOMPARE(messages, QStringList());
  }

  void answersItemIsGreyedAtStart() {
    MainWindow main(session);
    auto* answers = main.findChild<QAction*>(QStringLiteral("showAnswersAction"));
    // Checked before use, so a missing action is reported as a failure and does not crash the test
    // program.
    QVERIFY(answers != nullptr);
    QVERIFY(!answers->isEnabled());
    QCOMPARE(answers->text(), QStringLiteral("Посмотреть ответы"));
    QCOMPARE(main.findChild<QAction*>(QStringLiteral("enterPasswordAction"))->text(),
             QStringLiteral("Enter password..."));
  }

  void popupOpensAtARightClick() {
    MainWindow main(session);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    auto* picture = main.findChild<QLabel*>(QStringLiteral("picture"));
    auto* menu = main.findChild<QMenu*>(QStringLiteral("pictureMenu"));

    const QPoint at(100, 150);
    // The event carries the same point twice, in the picture's coordinates and in screen
    // coordinates; the menu's place is checked against the screen one.
    QContextMenuEvent byMouse(QContextMenuEvent::Mouse, at, picture->mapToGlobal(at));
    QApplication::sendEvent(picture, &byMouse);
    QVERIFY(menu->isVisible());
    // The menu's lower edge sits directly above the clicked point: with the click at screen row
    // 400, its last row is 399.
    QCOMPARE(menu->geometry().bottom() + 1, picture->mapToGlobal(at).y());
    QCOMPARE(menu->activeAction(), nullptr);
    // A popup left open would still be on screen while the main window is being destroyed.
    menu->close();
  }

  void popupOpensByKeyboardOnItsFirstItem_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // The key is stored as int to match the column type; QFETCH needs exactly the type the column
    // was declared with.
    QTest::addRow("menu key") << int(Qt::Key_Menu) << Qt::KeyboardModifiers();
    QTest::addRow("Shift+F10") << int(Qt::Key_F10) << Qt::KeyboardModifiers(Qt::ShiftModifier);
  }
  void popupOpensByKeyboardOnItsFirstItem() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    MainWindow main(session);
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    auto* menu = main.findChild<QMenu*>(QStringLiteral("pictureMenu"));
    QWidget* button = main.findChild<QWidget*>(QStringLiteral("labWorkButton"));
    button->setFocus();
    // Focus may arrive only after some events are handled, so this waits; a key sent earlier could
    // find the button without focus.
    QTRY_COMPARE(QApplication::focusWidget(), button);

    if (key == Qt::Key_Menu) { // the platform turns the menu key into this request
      // A keyboard request has no pointer position of its own, so the middle of the button is
      // given in both coordinate systems.
      QContextMenuEvent request(QContextMenuEvent::Keyboard, button->rect().center(),
                                button->mapToGlobal(button->rect().center()));
      QApplication::sendEvent(button, &request);
    } else {
      // Shift+F10 goes in as a plain key press, so the step from key to menu is tested as well.
      QTest::keyClick(button, Qt::Key(key), modifiers);
    }

    // Waits, because the menu may open some time after the key press has been handled.
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->activeAction(), main.findChild<QAction*>(QStringLiteral("enterPasswordAction")));
    menu->close();
  }
};

KINETICS_TEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
