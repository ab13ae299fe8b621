// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <QTranslator>
#include <QWidget>

#include "app/Language.h"
#include "forms/FormsTest.h"

using namespace kinetics::app;

namespace {

// What a standard dialog's Cancel button reads.
QString Cancel() { return QCoreApplication::translate("QPlatformTheme", "Cancel"); }

} // namespace

// Which translations start-up installs, and when.
class LanguageTest : public QObject {
  Q_OBJECT

private slots:
  void cleanup() {
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
      QCoreApplication::removeTranslator(translator);
      delete translator;
    }
  }

  void russianDialogsAtOnce() {
    InstallTranslations(*qApp, Language::Russian, false);
    QCOMPARE(Cancel(), QStringLiteral("Отмена"));
    // Qt's Russian keeps "OK", so the program's message boxes stay as they were.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "OK"), QStringLiteral("OK"));
    // The program's own texts are Russian already.
    QCOMPARE(QCoreApplication::translate("LabWindow", "Начать"), QStringLiteral("Начать"));
  }

  // The words of the save dialog and the print preview, as Qt's Russian has them.
  void russianDialogWords_data() {
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("russian");
    QTest::addRow("save button") << "QFileDialog"
                                 << "&Save"
                                 << "&Сохранить";
    QTest::addRow("file name") << "QFileDialog"
                               << "File &name:"
                               << "&Имя файла:";
    QTest::addRow("print preview") << "QPrintPreviewDialog"
                                   << "Print Preview"
                                   << "Просмотр печати";
  }

  void russianDialogWords() {
    QFETCH(QString, context);
    QFETCH(QString, english);
    QFETCH(QString, russian);
    InstallTranslations(*qApp, Language::Russian, false);
    QCOMPARE(QCoreApplication::translate(qPrintable(context), qPrintable(english)), russian);
  }

  void russianDialogsAfterTheFirstPaint() {
    InstallTranslations(*qApp, Language::Russian, true);
    QCOMPARE(Cancel(), QStringLiteral("Cancel"));
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(Cancel(), QStringLiteral("Отмена"));
  }

  // A key or a click can open a dialog: it finds Qt's Russian in place even
  // when it comes before any paint.
  void russianDialogsBeforeTheFirstInput() {
    DeferQtTranslation(*qApp);
    QWidget window;
    QTest::keyClick(&window, Qt::Key_Space);
    QCOMPARE(Cancel(), QStringLiteral("Отмена"));
  }

  void englishFromTheProgramsOwnTranslation() {
    InstallTranslations(*qApp, Language::English, true);
    QCOMPARE(QCoreApplication::translate("LabWindow", "Начать"), QStringLiteral("Start"));
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(50);
    QCOMPARE(Cancel(), QStringLiteral("Cancel"));
  }
};

KINETICS_TEST_MAIN(LanguageTest)
#include "LanguageTest.moc"
