// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include "FormsTest.h"
#include "main/AnswersWindow.h"
#include "main/MainWindow.h"
#include "main/PasswordDialog.h"
#include "password/PasswordHash.h"
#include "password/SystemSettings.h"

#include <cstdio>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Checks that the answers menu item opens to the right password alone, and how the password dialog
// looks, masks its text and keeps its entry and focus. Before each test a settings file with the
// password's hash is written into a temporary folder and a new main window is made; tests of bad
// settings then replace that file. The dialog blocks its opener, so input is queued through
// WhenModalOpens before the call that opens it. One handler records accessibility events in
// globals, which the screen reader test compares as text.
const QString TeacherPassword = QStringLiteral("31415926");

// Types any text, Cyrillic too, as key presses (QTest::keyClicks takes ASCII only).
void Type(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

// Runs `act` once the next modal dialog is up, so a test can type into it.
void WhenModalOpens(std::function<void(QWidget&)> act) {
  // Queued before the call that opens the dialog, the timer fires in the dialog's own event loop
  // while that call is still blocked. `act` has to close the dialog, or the opener does not
  // return. If no dialog is up, the check fails and `act` is skipped.
  QTimer::singleShot(0, qApp, [act = std::move(act)] {
    QWidget* modal = QApplication::activeModalWidget();
    QVERIFY(modal != nullptr);
    act(*modal);
  });
}

// What a screen reader would be told of text boxes, recorded while a test
// asks for it: installed before the first password box, the recorder is the
// handler that the boxes' filter passes on to.
bool g_recording = false;
QList<QPair<const QObject*, QString>> g_news; // the box, what it was told

// Turns an event into text with its kind in front, so a test compares plain strings: an update
// from "a" to "A" is kept as "updated a to A". Any other kind is kept by its number, so an
// unexpected event spoils the comparison instead of passing unseen.
void RecordNews(QAccessibleEvent* event) {
  if (!g_recording) {
    return;
  }
  QString news;
  if (event->type() == QAccessible::TextInserted) {
    news = "inserted " + static_cast<QAccessibleTextInsertEvent*>(event)->textInserted();
  } else if (event->type() == QAccessible::TextRemoved) {
    news = "removed " + static_cast<QAccessibleTextRemoveEvent*>(event)->textRemoved();
  } else if (event->type() == QAccessible::TextUpdated) {
    const auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
    news = "updated " + updated->textRemoved() + " to " + updated->textInserted();
  } else {
    news = QString::number(event->type());
  }
  g_news.append({event->object(), news});
}

QStringList NewsOf(const QObject* box) {
  QStringList news;
  for (const auto& [object, text] : std::as_const(g_news)) {
    if (object == box) {
      news << text;
    }
  }
  return news;
}

} // namespace

// QTest calls init() and cleanup() round each test and each data row, so the tests share the
// temporary folder and the session but not the main window or the file's contents.
class LockTest : public QObject {
  Q_OBJECT

  QTemporaryDir settingsDir;
  // One session for the whole run of the tests, as the program has one.
  kinetics::LabSession session{1};
  const kinetics::ExperimentState& state = session.State();
  std::unique_ptr<MainWindow> main;

  QString settingsFile() const {
    return settingsDir.filePath(QStringLiteral("kinetics/kinetics.conf"));
  }

  void configure(const QString& value) {
    QDir().mkpath(settingsDir.filePath(QStringLiteral("kinetics")));
    QFile file(settingsFile());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(value.toUtf8());
  }
  QByteArray fileBytes() const {
    QFile file(settingsFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  QAction* answers() { return main->findChild<QAction*>(QStringLiteral("showAnswersAction")); }
  QLineEdit* box() {
    return main->passwordDialog().findChild<QLineEdit*>(QStringLiteral("passwordEdit"));
  }

  // Types into the password dialog and closes it with Enter.
  void enter(const QString& typed) {
    // Queued first, since enterPassword() below returns only when the dialog closes. The box is
    // cleared because a reopened dialog still holds the earlier entry, and new text would be added
    // to it.
    WhenModalOpens([typed](QWidget& dialog) {
      auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("passwordEdit"));
      edit->clear();
      QTest::keyClicks(edit, typed);
      QTest::keyClick(edit, Qt::Key_Return);
    });
    main->enterPassword();
  }

private slots:
  void initTestCase() {
    QVERIFY(settingsDir.isValid());
    kinetics::UseSystemSettingsFolder(settingsDir.path());
    QAccessible::installUpdateHandler(RecordNews);
  }

  void init() {
    // Quoted, as the hash holds commas that would otherwise read as a list.
    configure(QStringLiteral("[General]\nAnswerPassword=\"%1\"\n")
                  .arg(QString::fromStdString(
                      kinetics::HashPassword(kinetics::Secret(TeacherPassword)))));
    main = std::make_unique<MainWindow>(session);
    theMainWindow = main.get();
    main->show();
  }

  void cleanup() {
    // Cleared before the window is destroyed, so the global does not point at a dead window in
    // between.
    theMainWindow = nullptr;
    main.reset();
  }

  void dialogHasItsDesignedLook() {
    const PasswordDialog& passwordForm = main->passwordDialog();
    QCOMPARE(passwordForm.size(), QSize(177, 89));
    QCOMPARE(passwordForm.windowTitle(), QStringLiteral("Enter password..."));
    const Qt::WindowFlags flags = passwordForm.windowFlags();
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
    auto* ok = passwordForm.findChild<QPushButton*>(QStringLiteral("okButton"));
    QVERIFY(ok->isDefault());
    QCOMPARE(ok->text(), QStringLiteral("OK"));
  }

  void emptyBoxKeepsTheAnswersLocked() {
    enter(QString());
    QVERIFY(!answers()->isEnabled());
  }

  void rightPasswordOpensAFreshAnswerWindowEachTime() {
    enter(TeacherPassword);
    QVERIFY(answers()->isEnabled());
    QList<AnswersWindow*> opened;
    for (int opening = 0; opening < 2; ++opening) {
      WhenModalOpens([&](QWidget& window) {
        QCOMPARE(theAnswersWindow, &window);
        QCOMPARE(window.windowTitle(), QStringLiteral("Ответы к ЛР"));
        opened << theAnswersWindow;
        window.close();
      });
      // trigger() blocks while the answers window is open, so the lambda's references stay valid,
      // and the global must be null again once it returns.
      answers()->trigger();
      QCOMPARE(theAnswersWindow, nullptr);
    }
    // The addresses are counted, not compared or followed: both windows are gone by now, and the
    // second may have been given the first one's address.
    QCOMPARE(opened.size(), 2);
    QVERIFY(main->findChildren<AnswersWindow*>().isEmpty());
  }

  void answerWindowShowsTheConstantsUncut() {
    AnswersWindow answers;
    QCOMPARE(answers.size(), QSize(241, 97));
    QStringList captions;
    for (const QLabel* label : answers.findChildren<QLabel*>()) {
      captions << label->text();
      QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->text()));
    }
    captions.sort();
    QCOMPARE(captions, (QStringList{QStringLiteral("A=8.91"),
                                    QStringLiteral("E без катализ.=20000 [моль/л.]"),
                                    QStringLiteral("E с катализ.=16000 [моль/л.]"),
                                    QStringLiteral("R=8.31441+-0.00026")}));
  }

  void wrongEntryLocksAgain() {
    enter(TeacherPassword);
    QVERIFY(answers()->isEnabled());
    enter(QStringLiteral("27182818"));
    QVERIFY(!answers()->isEnabled());
  }

  void lettersBecomeCapitalsShownAsAsterisks() {
    Type(box(), QStringLiteral("abcпри1"));
    QCOMPARE(box()->text(), QStringLiteral("ABCПРИ1"));
    QCOMPARE(box()->echoMode(), QLineEdit::Password);
    QCOMPARE(box()->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter), int('*'));
  }

  // A screen reader hears a star for each character of the password box and
  // nothing when a letter becomes a capital; a plain text box's news passes
  // as it is, once. The filter is handed each event as Qt would hand it.
  void screenReadersHearOnlyStarsOfThePassword() {
    // installUpdateHandler() answers with the handler it replaces, which is the way here to get
    // hold of the current one; the next line puts it back at once.
    const QAccessible::UpdateHandler filter = QAccessible::installUpdateHandler(nullptr);
    QAccessible::installUpdateHandler(filter);
    QVERIFY(filter != nullptr && filter != RecordNews);
    QLineEdit plain;
    g_news.clear();
    // Recording is on just while the made-up events pass, so news that Qt itself sends at other
    // times stays out of the list.
    g_recording = true;
    QAccessibleTextInsertEvent typed(&plain, 0, QStringLiteral("a"));
    filter(&typed);
    QAccessibleTextUpdateEvent upper(&plain, 0, QStringLiteral("a"), QStringLiteral("A"));
    filter(&upper);
    QAccessibleTextInsertEvent secret(box(), 0, QStringLiteral("ab"));
    filter(&secret);
    QAccessibleTextUpdateEvent capitals(box(), 0, QStringLiteral("ab"), QStringLiteral("AB"));
    filter(&capitals);
    QAccessibleTextUpdateEvent replaced(box(), 0, QStringLiteral("AB"), QStringLiteral("C"));
    filter(&replaced);
    QAccessibleTextRemoveEvent removed(box(), 0, QStringLiteral("C"));
    filter(&removed);
    g_recording = false;
    QCOMPARE(NewsOf(&plain), (QStringList{"inserted a", "updated a to A"}));
    // Of the box's four events three are passed on. "ab" becomes two stars, the change to "AB" is
    // dropped as a mere change of case, "AB" to "C" is told as two stars to one, and the removal
    // as one star.
    QCOMPARE(NewsOf(box()), (QStringList{"inserted **", "updated ** to *", "removed *"}));
  }

  void reopeningKeepsWhatWasTyped() {
    enter(QStringLiteral("1234"));
    QString shown;
    WhenModalOpens([&](QWidget& dialog) {
      shown = dialog.findChild<QLineEdit*>(QStringLiteral("passwordEdit"))->displayText();
      QTest::keyClick(&dialog, Qt::Key_Return);
    });
    main->enterPassword();
    QCOMPARE(shown, QStringLiteral("****"));
  }

  // Made at its first opening, not with the main window, so the start pays
  // nothing for it; opened again, it is the same box at the same place, the
  // focus first in the entry and then where it was when the box closed.
  void boxIsMadeAtItsFirstOpeningAndKept() {
    const auto boxes = [] {
      int count = 0;
      for (QWidget* window : QApplication::topLevelWidgets()) {
        count += qobject_cast<PasswordDialog*>(window) != nullptr ? 1 : 0;
      }
      return count;
    };
    QCOMPARE(boxes(), 0);
    QList<QWidget*> opened;
    QList<QPoint> places;
    QList<QWidget*> focusOnOpening;
    QList<QWidget*> focusOnClosing;
    for (int opening = 0; opening < 2; ++opening) {
      WhenModalOpens([&](QWidget& dialog) {
        opened << &dialog;
        places << dialog.pos();
        QApplication::setActiveWindow(&dialog);
        focusOnOpening << dialog.focusWidget();
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
      });
      main->enterPassword();
      // A closed dialog still remembers which of its widgets had the focus; the second opening
      // must return to that one.
      focusOnClosing << main->passwordDialog().focusWidget();
    }
    QCOMPARE(boxes(), 1);
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened[0], opened[1]);
    QCOMPARE(places[0], places[1]);
    QCOMPARE(focusOnOpening[0], box());
    QCOMPARE(focusOnOpening[1], focusOnClosing[0]);
  }

  void escapeAndCloseRequestLeaveTheDialogOpen() {
    bool stillOpen = false;
    WhenModalOpens([&](QWidget& dialog) {
      QTest::keyClick(&dialog, Qt::Key_Escape);
      dialog.close();
      // Visibility is noted inside the dialog's loop, since afterwards the dialog is closed either
      // way. The last Return ends that loop; without it enterPassword() would not return.
      stillOpen = dialog.isVisible();
      QTest::keyClick(&dialog, Qt::Key_Return);
    });
    main->enterPassword();
    QVERIFY(stillOpen);
    QVERIFY(!main->passwordDialog().isVisible());
  }

  void unusableSettingKeepsTheLockLocked_data() {
    QTest::addColumn<QString>("contents");
    QTest::addRow("no key") << QStringLiteral("[General]\nOther=1\n");
    QTest::addRow("empty value") << QStringLiteral("[General]\nAnswerPassword=\n");
    // The stored value equals what is typed but is no hash, so a plain comparison of the two would
    // wrongly open the lock.
    QTest::addRow("plain password") << QStringLiteral("[General]\nAnswerPassword=31415926\n");
    QTest::addRow("unquoted hash reads as a list")
        << QStringLiteral("[General]\nAnswerPassword=") +
               QString::fromStdString(kinetics::HashPassword(kinetics::Secret(TeacherPassword))) +
               '\n';
    QTest::addRow("file cut short inside the hash")
        << QStringLiteral("[General]\nAnswerPassword=\"") +
               QString::fromStdString(kinetics::HashPassword(kinetics::Secret(TeacherPassword)))
                   .left(40);
    QTest::addRow("garbage") << QStringLiteral("\x01\x02[[[\n=== \n");
  }
  void unusableSettingKeepsTheLockLocked() {
    QFETCH(QString, contents);
    // The window was made while the file was good, so the new contents count only if the file is
    // read after this point.
    configure(contents);
    const QByteArray before = fileBytes();
    enter(TeacherPassword);
    QVERIFY(!answers()->isEnabled());
    QCOMPARE(fileBytes(), before);
    // Even a forced menu item opens nothing: the handler compares again.
    bool opened = false;
    // WhenModalOpens would fail here, as no dialog is expected. If one does come up, it is closed
    // so that showAnswers() can return.
    QTimer::singleShot(0, qApp, [&] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        opened = true;
        modal->close();
      }
    });
    main->showAnswers();
    // With no dialog there was no event loop to run the timer, so it is delivered here, before the
    // check and before `opened` goes out of scope.
    QCoreApplication::processEvents();
    QVERIFY(!opened);
  }

  // Files that must not be read at all: each leaves the lock shut at once,
  // and the window goes on answering.
  void unreadableFileKeepsTheLockShut_data() {
    QTest::addColumn<QString>("kind");
    // Opening a FIFO that nobody writes to blocks the reader, which would freeze the window.
    QTest::addRow("FIFO in place of the file") << QStringLiteral("fifo");
    QTest::addRow("65 KiB file holding the right hash") << QStringLiteral("large");
    QTest::addRow("right password hashed with parallelism 2") << QStringLiteral("parallelism");
  }
  void unreadableFileKeepsTheLockShut() {
    QFETCH(QString, kind);
    const QString hash =
        QString::fromStdString(kinetics::HashPassword(kinetics::Secret(TeacherPassword)));
    // The next test's set-up would wait for a reader of the FIFO.
    const auto removeFifo = qScopeGuard([this] { QFile::remove(settingsFile()); });
    if (kind == u"fifo") {
      // mkfifo() fails on an existing path, and init() has just written a file there.
      QVERIFY(QFile::remove(settingsFile()));
      QCOMPARE(::mkfifo(QFile::encodeName(settingsFile()).constData(), 0644), 0);
    } else if (kind == u"large") {
      // The added line is an INI comment with 65 * 1024 = 66560 letters. The key and its hash stay
      // right, so the size alone has to keep the lock shut.
      configure(QStringLiteral("[General]\nAnswerPassword=\"%1\"\n").arg(hash) +
                QStringLiteral("; %1\n").arg(QString(65 * 1024, u'x')));
    } else {
      configure(QStringLiteral("[General]\nAnswerPassword=\"%1\"\n")
                    .arg(QString(hash).replace(QStringLiteral(",p=1$"), QStringLiteral(",p=2$"))));
    }
    enter(TeacherPassword);
    QVERIFY(!answers()->isEnabled());
    bool answered = false;
    QTimer::singleShot(0, qApp, [&] { answered = true; });
    // The queued call comes through only if the event loop still turns, so a window stuck on the
    // file would fail here.
    QTRY_VERIFY(answered);
  }

  void typedPasswordIsNeverWrittenAnywhere() {
    const QByteArray before = fileBytes();
    QTemporaryFile errors;
    QVERIFY(errors.open());
    const int savedStderr = ::dup(STDERR_FILENO);
    ::dup2(errors.handle(), STDERR_FILENO);
    // Static, because only a lambda without captures converts to the plain function pointer that
    // Qt takes as a handler.
    static QStringList messages;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { messages << text; });

    enter(TeacherPassword);
    enter(QStringLiteral("27182818"));

    // Handler and stderr are put back before the first check, so a failed check is reported in the
    // usual place. fflush() first sends text still buffered to the temporary file.
    qInstallMessageHandler(previous);
    ::fflush(stderr);
    ::dup2(savedStderr, STDERR_FILENO);
    ::close(savedStderr);

    for (const QString& typed : {TeacherPassword, QStringLiteral("27182818")}) {
      QVERIFY(!errors.readAll().contains(typed.toUtf8()));
      QVERIFY(!messages.join(u'\n').contains(typed));
      QVERIFY(!fileBytes().contains(typed.toUtf8()));
      errors.seek(0);
    }
    QCOMPARE(fileBytes(), before);
  }
};

KINETICS_TEST_MAIN(LockTest)
#include "LockTest.moc"
