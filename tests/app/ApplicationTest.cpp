// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/Application.h"
#include "app/TerminationSignals.h"
#include "experiment/NumberText.h"
#include "forms/FormsTest.h"
#include "main/MainWindow.h"
#include "shared/PlainMessage.h"

#include <csignal>
#include <stdexcept>

namespace {

// An object whose event handler fails the way an unforeseen error would.
class Faulty : public QObject {
public:
  using QObject::QObject;
  // An event posted with type QEvent::User throws out of the handler. Other events still reach
  // QObject, so the object can also serve as the context of a timer.
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User) {
      throw std::runtime_error("Floating point overflow");
    }
    return QObject::event(event);
  }
};

} // namespace

// The application object, its signals and its messages, as the program uses
// them before and around its windows.
class ApplicationTest : public QObject {
  Q_OBJECT

  kinetics::LabSession session{1};

private slots:
  void uncaughtErrorIsReportedAndTheLoopGoesOn() {
    auto* application = static_cast<Application*>(QApplication::instance());
    QStringList reports;
    // The texts are collected here instead of being shown, since a modal box would hold the test
    // until someone closed it.
    application->setErrorReporter([&](const QString& text) { reports << text; });
    Faulty faulty;
    // The queue takes ownership of the heap event and delivers it once QTRY_VERIFY runs the loop,
    // so the throw happens inside event dispatch and not on this line.
    QCoreApplication::postEvent(&faulty, new QEvent(QEvent::User));
    bool loopWentOn = false;
    QTimer::singleShot(0, &faulty, [&] { loopWentOn = true; });
    QTRY_VERIFY(loopWentOn);
    QCOMPARE(reports, QStringList{QStringLiteral("Floating point overflow")});
    // The collecting lambda refers to a local list, so it has to be replaced before that list goes
    // out of scope.
    application->setErrorReporter(ShowErrorMessage);
  }

  void terminationSignalEndsTheLoopInOrder() {
    const TerminationSignals termination;
    MainWindow main(session);
    main.show();
    // The zero timer fires only after exec has started, so the signal arrives while the loop is
    // running and the window is open.
    QTimer::singleShot(0, &main, [] { ::raise(SIGTERM); });
    // A signal without the handler would end the whole test process.
    QCOMPARE(QCoreApplication::exec(), 0);
  }

  void localeChangeRereadsTheSeparator() {
    // A semicolon is planted first, so that a value left unchanged by the event shows up as a
    // mismatch.
    kinetics::SetLocaleDecimalSeparator(';');
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(QApplication::instance(), &change);
    QCOMPARE(kinetics::LocaleDecimalSeparator(), DecimalSeparatorOf(QLocale::system()));
  }

  // A separator has to fit in one char. The Arabic sign does not, and the full stop is expected in
  // its place.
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
    // The timer is set before the box opens because the call that shows it blocks. The lambda then
    // runs in the box's own loop, inspects it and presses the key that lets the call return.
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
    // For a program file applicationtest.exe the base name is applicationtest and the expected
    // title Applicationtest.
    QCOMPARE(ApplicationTitle(), file.left(1).toUpper() + file.mid(1));
  }
};

KINETICS_TEST_MAIN(ApplicationTest)
#include "ApplicationTest.moc"
