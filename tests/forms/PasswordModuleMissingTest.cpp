// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "FormsTest.h"
#include "main/MainWindow.h"
#include "modules/ModuleLoader.h"
#include "password/PasswordHash.h"
#include "password/SystemSettings.h"

// A program whose password module is missing: the teacher's right password
// then opens nothing, and the box's confirmation says why, once each time.
class PasswordModuleMissingTest : public QObject {
  Q_OBJECT

  QTemporaryDir settingsDir;
  // Stays empty for the whole run: the test only passes its path to the loader, so there is no
  // module to find.
  QTemporaryDir noModules;

private slots:
  // Runs once before the test function, because both folders must be redirected before MainWindow
  // is created.
  void initTestCase() {
    QVERIFY(settingsDir.isValid() && noModules.isValid());
    kinetics::UseSystemSettingsFolder(settingsDir.path());
    ModuleLoader::useProgramFolder(noModules.path());
    QVERIFY(QDir().mkpath(settingsDir.filePath(QStringLiteral("kinetics"))));
    QFile file(settingsDir.filePath(QStringLiteral("kinetics/kinetics.conf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Stores the hash of the very digits typed below, so the password is right and only the
    // missing module can stand in the way.
    file.write(QStringLiteral("[General]\nAnswerPassword=\"%1\"\n")
                   .arg(QString::fromStdString(
                       kinetics::HashPassword(kinetics::Secret(QStringLiteral("31415926")))))
                   .toUtf8());
  }

  void rightPasswordIsOneMessageAndNoAnswers() {
    kinetics::LabSession session{1};
    QStringList messages;
    MainWindow main(session, [&](const QString& text) { messages << text; });
    for (int attempt = 1; attempt <= 2; ++attempt) {
      // The box runs its own event loop inside enterPassword(), so the typing has to be queued
      // beforehand. A failed QVERIFY in here leaves only the lambda, not the test function.
      QTimer::singleShot(0, qApp, [] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box != nullptr);
        auto* edit = box->findChild<QLineEdit*>(QStringLiteral("passwordEdit"));
        edit->setText(QStringLiteral("31415926"));
        QTest::keyClick(edit, Qt::Key_Return);
      });
      main.enterPassword();
      // The list is not cleared between attempts, so its size must equal the attempt's number: 1,
      // then 2.
      QCOMPARE(messages.size(), attempt);
      QCOMPARE(
          messages.last(),
          QStringLiteral("Пароль не проверить: не установлен модуль проверки пароля программы."));
      // Checked after each attempt, so a second try with the right password must not enable the
      // answers either.
      QVERIFY(!main.findChild<QAction*>(QStringLiteral("showAnswersAction"))->isEnabled());
    }
  }
};

KINETICS_TEST_MAIN(PasswordModuleMissingTest)
#include "PasswordModuleMissingTest.moc"
