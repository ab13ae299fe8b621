// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "FormsTest.h"
#include "main/JournalStart.h"
#include "main/MainWindow.h"
#include "modules/ModuleLoader.h"
#include "password/PasswordHash.h"
#include "password/SystemSettings.h"
#include "protocol/ProtocolOutput.h"

// A program without its modules: each feature that needs one says once why it
// cannot work, and nothing else happens.
class ModulesMissingTest : public QObject {
  Q_OBJECT

  QTemporaryDir settingsDir;
  // Nothing in this class writes into this folder, so a module looked up in it is not found.
  QTemporaryDir noModules;

private slots:
  // Qt Test runs this once, before the first test, so the settings and the module lookup already
  // point at the temporary folders when a window or session is made.
  void initTestCase() {
    QVERIFY(settingsDir.isValid() && noModules.isValid());
    kinetics::UseSystemSettingsFolder(settingsDir.path());
    ModuleLoader::useProgramFolder(noModules.path());
    // QFile::open() creates a missing file but not a missing folder, so the kinetics folder has to
    // exist first.
    QVERIFY(QDir().mkpath(settingsDir.filePath(QStringLiteral("kinetics"))));
    QFile file(settingsDir.filePath(QStringLiteral("kinetics/kinetics.conf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The hash is made from the same digits the test types later, so the password entered is the
    // right one and a refusal cannot be blamed on a typing mismatch. The text reaches the disk at
    // the latest when `file` closes at the end of this function.
    file.write(QStringLiteral("[General]\nAnswerPassword=\"%1\"\n")
                   .arg(QString::fromStdString(
                       kinetics::HashPassword(kinetics::Secret(QStringLiteral("31415926")))))
                   .toUtf8());
  }

  // The teacher's right password opens nothing; each confirmation says why.
  void rightPasswordIsOneMessageAndNoAnswers() {
    kinetics::LabSession session{1};
    QStringList messages;
    // The callback collects the messages in place of a box on the screen. The list is declared
    // before the window, so it outlives the callback that refers to it.
    MainWindow main(session, [&](const QString& text) { messages << text; });
    for (int attempt = 1; attempt <= 2; ++attempt) {
      // Queued before enterPassword() because the password box is modal: the call does not return
      // until the box closes, and the timer fires from the box's own event loop to fill it in.
      QTimer::singleShot(0, qApp, [] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box != nullptr);
        auto* edit = box->findChild<QLineEdit*>(QStringLiteral("passwordEdit"));
        edit->setText(QStringLiteral("31415926"));
        QTest::keyClick(edit, Qt::Key_Return);
      });
      main.enterPassword();
      // One message after the first attempt and two after the second: a doubled or a dropped
      // message would both break the count.
      QCOMPARE(messages.size(), attempt);
      QCOMPARE(
          messages.last(),
          QStringLiteral("Пароль не проверить: не установлен модуль проверки пароля программы."));
      QVERIFY(!main.findChild<QAction*>(QStringLiteral("showAnswersAction"))->isEnabled());
    }
  }

  // Printing opens no preview and no other window.
  void printIsOneMessageAndNoPreview() {
    kinetics::LabSession session{1};
    session.SetStudent("Иванов, 9А");
    QWidget window;
    QStringList messages;
    ProtocolOutput output(window, session, [&](const QString& text) { messages << text; });
    // Taken after the window and the output object exist, so that only what Print() itself adds
    // can change the list.
    const QWidgetList before = QApplication::topLevelWidgets();
    output.Print();
    // The whole list is compared, which checks the text and that it came just once.
    QCOMPARE(messages, QStringList{QStringLiteral(
                           "Печать недоступна: не установлен модуль печати программы.")});
    QCOMPARE(QApplication::topLevelWidgets(), before);
  }

  // The journal, due after the first paint, says once that the work stays in
  // memory, and the session goes on.
  void journalIsOneMessageAfterThePaint() {
    kinetics::LabSession session{1};
    QStringList messages;
    JournalStart journal(session, [&](const QString& text) { messages << text; });
    QWidget window;
    journal.OpenAfterFirstPaint(window);
    // The window is not shown yet and cannot have painted, so handling the pending events must
    // bring no message.
    QCoreApplication::processEvents();
    QVERIFY(messages.isEmpty());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Polls while events run, since the message may come some time after the window is exposed.
    QTRY_COMPARE(messages.size(), 1);
    QCOMPARE(messages.first(), QStringLiteral("Работа не будет сохранена на диске: не установлен "
                                              "модуль журнала программы."));
    // Asks for a second paint and gives it time to happen; the count must stay at 1, as the first
    // paint alone counts.
    window.update();
    QTest::qWait(50);
    QCOMPARE(messages.size(), 1);
  }
};

KINETICS_TEST_MAIN(ModulesMissingTest)
#include "ModulesMissingTest.moc"
