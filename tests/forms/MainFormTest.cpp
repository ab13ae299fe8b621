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
#include "lab/ULabaForm.h"
#include "main/UMainForm.h"
#include "widgets/TBitBtn.h"

// Checks the main window's fixed look, the place and lifetime of the lab window it opens, and the
// two ways to its popup menu. Each test builds its own TMainForm, while the session is shared, so
// experiment state carries over from test to test. WhileLabIsOpen opens the lab window and runs
// the callback inside it; when it returns, the window is expected to be destroyed. Values needed
// later leave the callback through captured variables.
class MainFormTest : public QObject {
  Q_OBJECT

  // One session for the whole run of the tests, as the program has one.
  kinetics::LabSession session{1};
  // A reference to live state, so two reads can show a tick in between. It must stay declared
  // after session, which initializes it.
  const kinetics::ExperimentState& state = session.State();

private slots:
  void mainWindowHasItsDesignedLook() {
    TMainForm main(session);
    QCOMPARE(main.size(), QSize(274, 275));
    QCOMPARE(main.windowTitle(), QStringLiteral("Лабораторные работы по химии"));
    auto* picture = main.findChild<QLabel*>(QStringLiteral("Chemistry"));
    QCOMPARE(picture->geometry(), QRect(0, 0, 273, 233));
    QVERIFY(picture->hasScaledContents());
    // The picture's own size, 240 by 180, is smaller than its 273 by 233 label; scaled contents
    // stretch it to fit.
    QCOMPARE(picture->pixmap().size(), QSize(240, 180));
    auto* button = main.findChild<TBitBtn*>(QStringLiteral("Laba1"));
    QCOMPARE(button->geometry(), QRect(0, 239, 273, 33));
    QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(button->layoutDirection(), Qt::LeftToRight);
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
  void labOpensBesideTheMainWindow() {
    QFETCH(QPoint, position);
    TMainForm main(session);
    main.move(position);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // Read once the window is exposed, because the frame's margins may not be known before that.
    const QRect outer = main.frameGeometry();
    // A failed check inside the callback returns from the callback alone. The flag then stays
    // false, as it does if the callback never runs, and the test fails below.
    bool inspected = false;
    WhileLabIsOpen(main, [&](TLabaForm& lab) {
      // Left plus width is the first column past the frame, while QRect::right() is one less: a
      // frame 274 wide at x = 192 puts the lab window at 466, not 465.
      QCOMPARE(lab.frameGeometry().topLeft(), QPoint(outer.left() + outer.width(), outer.top()));
      QCOMPARE(lab.windowTitle(), QStringLiteral("Лабораторная работа №1"));
      QVERIFY(lab.isModal());
      inspected = true;
    });
    QVERIFY(inspected);
    // The global pointer must be cleared when the window goes, or later users would follow a
    // dangling one.
    QCOMPARE(LabaForm, nullptr);
    QVERIFY(main.findChildren<TLabaForm*>().isEmpty());
  }

  // Text typed in the first opening must not turn up in the second, which shows that the window is
  // not merely hidden and reused.
  void everyOpeningIsAFreshWindow() {
    TMainForm main(session);
    main.show();
    WhileLabIsOpen(main, [&](TLabaForm& lab) {
      QTest::keyClicks(lab.findChild<QLineEdit*>(QStringLiteral("t")), QStringLiteral("350"));
    });
    WhileLabIsOpen(main, [&](TLabaForm& lab) {
      QCOMPARE(lab.findChild<QLineEdit*>(QStringLiteral("t"))->text(), QString());
    });
  }

  void manyOpeningsWithRunsGoingLeaveNothingBehind() {
    QStringList messages;
    TMainForm main(session, [&](const QString& text) { messages << text; });
    main.show();
    // Counted after show(), so widgets created by showing the main window belong to the baseline.
    const qsizetype widgetsBefore = QApplication::allWidgets().size();
    for (int opening = 0; opening < 25; ++opening) {
      // QPointer turns null when its object is destroyed, so it can be tested after the lab window
      // has gone.
      QPointer<QTimer> timer;
      QPointer<TLabaForm> window;
      WhileLabIsOpen(main, [&](TLabaForm& lab) {
        window = &lab;
        timer = Control<QTimer>(lab, "Timer1");
        lab.findChild<QCheckBox*>(QStringLiteral("Accel"))->setChecked(true);
        StartLab(lab, QStringLiteral("300"), WithoutCatalyst, RandomOrder);
        QVERIFY(timer->isActive());
        Tick(lab);
      });
      QVERIFY(window.isNull());
      QVERIFY2(timer.isNull(), "a timer outliving its window could still tick");
      const int elapsed = state.ElapsedSeconds;
      // Gives a timer that is still alive the chance to fire; the elapsed time would then differ
      // from the value just saved.
      QCoreApplication::processEvents();
      QCOMPARE(state.ElapsedSeconds, elapsed);
    }
    // With 25 openings, even one widget left by each would raise the count by 25.
    QCOMPARE(QApplication::allWidgets().size(), widgetsBefore);
    QCOMPARE(messages, QStringList());
  }

  void answersItemIsGreyedAtStart() {
    TMainForm main(session);
    auto* answers = main.findChild<QAction*>(QStringLiteral("N2"));
    QVERIFY(answers != nullptr);
    QVERIFY(!answers->isEnabled());
    QCOMPARE(answers->text(), QStringLiteral("Посмотреть ответы"));
    QCOMPARE(main.findChild<QAction*>(QStringLiteral("N1"))->text(),
             QStringLiteral("Enter password..."));
  }

  void popupOpensAtARightClick() {
    TMainForm main(session);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    auto* picture = main.findChild<QLabel*>(QStringLiteral("Chemistry"));
    auto* menu = main.findChild<QMenu*>(QStringLiteral("MyPopUp"));

    const QPoint at(100, 150);
    QContextMenuEvent byMouse(QContextMenuEvent::Mouse, at, picture->mapToGlobal(at));
    // sendEvent delivers at once, so the menu must be visible as soon as it returns.
    QApplication::sendEvent(picture, &byMouse);
    QVERIFY(menu->isVisible());
    // The menu opens upwards from the click. QRect::bottom() is the last row inside, so a menu 60
    // high over a click at y = 500 covers 440 to 499, and 499 + 1 is the click's row.
    QCOMPARE(menu->geometry().bottom() + 1, picture->mapToGlobal(at).y());
    // Opened by mouse, the menu highlights nothing; opened by keyboard, it starts on its first
    // item.
    QCOMPARE(menu->activeAction(), nullptr);
    menu->close();
  }

  void popupOpensByKeyboardOnItsFirstItem_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addRow("menu key") << int(Qt::Key_Menu) << Qt::KeyboardModifiers();
    QTest::addRow("Shift+F10") << int(Qt::Key_F10) << Qt::KeyboardModifiers(Qt::ShiftModifier);
  }
  // Sends each row's request to the focused button and expects the same menu with its first item
  // active, ready for the arrow keys.
  void popupOpensByKeyboardOnItsFirstItem() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    TMainForm main(session);
    main.show();
    // Being exposed is not enough here: keyboard focus needs an active window.
    QVERIFY(QTest::qWaitForWindowActive(&main));
    auto* menu = main.findChild<QMenu*>(QStringLiteral("MyPopUp"));
    QWidget* button = main.findChild<QWidget*>(QStringLiteral("Laba1"));
    button->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), button);

    if (key == Qt::Key_Menu) { // the platform turns the menu key into this request
      QContextMenuEvent request(QContextMenuEvent::Keyboard, button->rect().center(),
                                button->mapToGlobal(button->rect().center()));
      QApplication::sendEvent(button, &request);
    } else {
      QTest::keyClick(button, Qt::Key(key), modifiers);
    }

    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->activeAction(), main.findChild<QAction*>(QStringLiteral("N1")));
    menu->close();
  }
};

KINETICS_TEST_MAIN(MainFormTest)
#include "MainFormTest.moc"
