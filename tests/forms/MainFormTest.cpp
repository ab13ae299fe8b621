#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include "LabDriver.h"
#include "experiment/NumberText.h"
#include "forms/PlainMessage.h"
#include "forms/TerminationSignals.h"
#include "forms/ULabaForm.h"
#include "forms/UMainForm.h"
#include "forms/widgets/TBitBtn.h"

#include <csignal>
#include <stdexcept>

namespace {

// An object whose event handler fails the way an unforeseen error would.
class Faulty : public QObject {
public:
  using QObject::QObject;
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User) {
      throw std::runtime_error("Floating point overflow");
    }
    return QObject::event(event);
  }
};

} // namespace

class MainFormTest : public QObject {
  Q_OBJECT

  kinetics::ExperimentState state;

private slots:
  void mainWindowHasItsDesignedLook() {
    TMainForm main(state);
    QCOMPARE(main.size(), QSize(274, 275));
    QCOMPARE(main.windowTitle(), QStringLiteral("Лабораторные работы по химии"));
    auto* picture = main.findChild<QLabel*>(QStringLiteral("Chemistry"));
    QCOMPARE(picture->geometry(), QRect(0, 0, 273, 233));
    QVERIFY(picture->hasScaledContents());
    QCOMPARE(picture->pixmap().size(), QSize(240, 180));
    auto* button = main.findChild<TBitBtn*>(QStringLiteral("Laba1"));
    QCOMPARE(button->geometry(), QRect(0, 239, 273, 33));
    QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(button->layoutDirection(), Qt::LeftToRight);
    QVERIFY(!QApplication::windowIcon().availableSizes().isEmpty());
  }

  void labOpensBesideTheMainWindow_data() {
    QTest::addColumn<QPoint>("position");
    QTest::addRow("designed place") << QPoint(192, 103);
    QTest::addRow("after a move") << QPoint(40, 300);
  }
  void labOpensBesideTheMainWindow() {
    QFETCH(QPoint, position);
    TMainForm main(state);
    main.move(position);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    const QRect outer = main.frameGeometry();
    bool inspected = false;
    WhileLabIsOpen(main, [&](TLabaForm& lab) {
      QCOMPARE(lab.frameGeometry().topLeft(), QPoint(outer.left() + outer.width(), outer.top()));
      QCOMPARE(lab.windowTitle(), QStringLiteral("Лабораторная работа №1"));
      QVERIFY(lab.isModal());
      inspected = true;
    });
    QVERIFY(inspected);
    QCOMPARE(LabaForm, nullptr);
    QVERIFY(main.findChildren<TLabaForm*>().isEmpty());
  }

  void everyOpeningIsAFreshWindow() {
    TMainForm main(state);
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
    TMainForm main(state, [&](const QString& text) { messages << text; });
    main.show();
    const qsizetype widgetsBefore = QApplication::allWidgets().size();
    for (int opening = 0; opening < 25; ++opening) {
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
      QCoreApplication::processEvents();
      QCOMPARE(state.ElapsedSeconds, elapsed);
    }
    QCOMPARE(QApplication::allWidgets().size(), widgetsBefore);
    QCOMPARE(messages, QStringList());
  }

  void answersItemIsGreyedAtStart() {
    TMainForm main(state);
    auto* answers = main.findChild<QAction*>(QStringLiteral("N2"));
    QVERIFY(answers != nullptr);
    QVERIFY(!answers->isEnabled());
    QCOMPARE(answers->text(), QStringLiteral("Посмотреть ответы"));
    QCOMPARE(main.findChild<QAction*>(QStringLiteral("N1"))->text(),
             QStringLiteral("Enter password..."));
  }

  void popupOpensOnlyOnARightClick() {
    TMainForm main(state);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    auto* picture = main.findChild<QLabel*>(QStringLiteral("Chemistry"));
    auto* menu = main.findChild<QMenu*>(QStringLiteral("MyPopUp"));

    QContextMenuEvent byKeyboard(QContextMenuEvent::Keyboard, QPoint(10, 10),
                                 picture->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(picture, &byKeyboard);
    QVERIFY(!menu->isVisible());

    const QPoint at(100, 150);
    QContextMenuEvent byMouse(QContextMenuEvent::Mouse, at, picture->mapToGlobal(at));
    QApplication::sendEvent(picture, &byMouse);
    QVERIFY(menu->isVisible());
    QCOMPARE(menu->geometry().bottom() + 1, picture->mapToGlobal(at).y());
    menu->close();
  }

  void uncaughtErrorIsReportedAndTheLoopGoesOn() {
    auto* application = static_cast<TApplication*>(QApplication::instance());
    QStringList reports;
    application->setErrorReporter([&](const QString& text) { reports << text; });
    Faulty faulty;
    QCoreApplication::postEvent(&faulty, new QEvent(QEvent::User));
    bool loopWentOn = false;
    QTimer::singleShot(0, &faulty, [&] { loopWentOn = true; });
    QTRY_VERIFY(loopWentOn);
    QCOMPARE(reports, QStringList{QStringLiteral("Floating point overflow")});
    application->setErrorReporter(ShowErrorMessage);
  }

  void terminationSignalEndsTheLoopInOrder() {
    const TerminationSignals termination;
    TMainForm main(state);
    main.show();
    QTimer::singleShot(0, &main, [] { ::raise(SIGTERM); });
    // A signal without the handler would end the whole test process.
    QCOMPARE(QCoreApplication::exec(), 0);
  }

  void localeChangeRereadsTheSeparator() {
    kinetics::SetLocaleDecimalSeparator(';');
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(QApplication::instance(), &change);
    QCOMPARE(kinetics::LocaleDecimalSeparator(), DecimalSeparatorOf(QLocale::system()));
  }

  void separatorOfALocale_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<char>("separator");
    QTest::addRow("English full stop") << QLocale(QLocale::English) << '.';
    QTest::addRow("Russian comma") << QLocale(QLocale::Russian) << ',';
    QTest::addRow("Arabic momayyez is not ASCII")
        << QLocale(QLocale::Arabic, QLocale::Egypt) << '.';
  }
  void separatorOfALocale() {
    QFETCH(QLocale, locale);
    QFETCH(char, separator);
    QCOMPARE(DecimalSeparatorOf(locale), separator);
  }

  void messageBoxesArePlainAndErrorsCarryAnIcon_data() {
    QTest::addColumn<bool>("error");
    QTest::addColumn<int>("key");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addRow("message closed with Escape")
        << false << int(Qt::Key_Escape) << QMessageBox::NoIcon;
    QTest::addRow("message closed with Enter")
        << false << int(Qt::Key_Return) << QMessageBox::NoIcon;
    QTest::addRow("error report") << true << int(Qt::Key_Escape) << QMessageBox::Critical;
  }
  void messageBoxesArePlainAndErrorsCarryAnIcon() {
    QFETCH(bool, error);
    QFETCH(int, key);
    QFETCH(QMessageBox::Icon, icon);
    QString seen;
    QTimer::singleShot(0, qApp, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box != nullptr);
      QCOMPARE(box->icon(), icon);
      QCOMPARE(box->windowTitle(), ApplicationTitle());
      QCOMPARE(box->buttons().size(), 1);
      QCOMPARE(box->buttons().first()->text(), QStringLiteral("OK"));
      seen = box->text();
      QTest::keyClick(box, Qt::Key(key));
    });
    const QString text = QStringLiteral("Необходимо указать статус катализатора");
    error ? ShowErrorMessage(text) : ShowPlainMessage(text);
    QCOMPARE(seen, text);
  }

  // Test programs are named in lower case, so the capital shows.
  void titleComesFromTheProgramFile() {
    const QString file = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    QVERIFY2(!file.isEmpty() && file == file.toLower(), qPrintable(file));
    QCOMPARE(ApplicationTitle(), file.left(1).toUpper() + file.mid(1));
  }
};

KINETICS_TEST_MAIN(MainFormTest)
#include "MainFormTest.moc"
