// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <variant>

#include "LabDriver.h"
#include "experiment/HandIn.h"
#include "protocol/ProtocolWords.h"
#include "submission/HandInWindow.h"
#include "submission/ResultsFile.h"
#include "widgets/Announcer.h"

namespace {

// The surname and the class return in the names of the files handed in, which must start with
// "10А_Иванов_".
const QString Student = QStringLiteral("Иванов Иван, 10А");

// The system settings with `lines`, in a folder of the test's own.
class SystemSettings {
public:
  // The tests that use this build it before the window, so the window finds these settings. The
  // subfolder is made first because QFile::open creates no folders.
  explicit SystemSettings(const QByteArray& lines) {
    kinetics::UseSystemSettingsFolder(m_folder.path());
    QDir().mkpath(m_folder.filePath(QStringLiteral("kinetics")));
    QFile file(m_folder.filePath(QStringLiteral("kinetics/kinetics.conf")));
    if (file.open(QIODevice::WriteOnly)) {
      file.write(lines);
    }
  }
  // Runs before m_folder is destroyed, so the program is pointed back at the test run's private
  // folder before this one disappears.
  ~SystemSettings() { UsePrivateSystemSettings(); }

private:
  QTemporaryDir m_folder;
};

// The path is written in UTF-8 because it can hold Cyrillic letters, and in quotes because it can
// hold a space, as in "Сдача 10А".
QByteArray HandInSetting(const QString& folder) {
  return "[General]\nHandInFolder=\"" + folder.toUtf8() + "\"\n";
}

// Two ended runs with a catalyst, the second drawn, and one still going.
void ThreeRuns(LabSession& lab) {
  for (const int order : {FirstOrder, RandomOrder}) {
    lab.start(order == FirstOrder ? QStringLiteral("300") : QStringLiteral("340"), WithCatalyst,
              order);
    // Five readings end a run; the reset below then clears the way for the next start.
    lab.takeReadings(5, 30);
    lab.tick();
    lab.click("resetButton");
  }
  // Two readings leave this run going. It gets no boxes in the hand-in window, yet it is the third
  // run of the record.
  lab.start(QStringLiteral("320"), WithoutCatalyst, SecondOrder);
  lab.takeReadings(2);
}

// Hidden files are listed too, so a leftover of an unfinished write would show up in the counts.
// Sorting by name gives the comparisons a fixed order.
QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// Drives the main window through a hand-in, from the menu item to the files in the folder, and
// checks the hand-in window, the protocol's words and the results file on their own as well.
class HandInTest : public QObject {
  Q_OBJECT

private slots:
  void cleanup() {
    ForgetDialogWaits();
    // Waits for a dialog that is still closing, so that the next test doesn't start underneath it.
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
  }

  void itemNeedsAFolderAndAnEndedRun_data() {
    QTest::addColumn<bool>("folderSet");
    QTest::addColumn<int>("readings");
    QTest::addColumn<bool>("enabled");
    QTest::addRow("no folder, a run ended") << false << 5 << false;
    QTest::addRow("a folder, no run") << true << 0 << false;
    QTest::addRow("a folder, a run going") << true << 3 << false;
    QTest::addRow("a folder, a run ended") << true << 5 << true;
  }
  void itemNeedsAFolderAndAnEndedRun() {
    QFETCH(bool, folderSet);
    QFETCH(int, readings);
    QFETCH(bool, enabled);
    // The folder need not exist: the item depends on the setting being there, and a missing folder
    // is reported when the work is handed in.
    const SystemSettings settings(folderSet ? HandInSetting(QStringLiteral("/srv/in"))
                                            : QByteArray("[General]\n"));
    // Two types share a name: kinetics::LabSession holds the experiment, and the plain LabSession
    // drives a window over it. The window refers to the session, so the session is declared first
    // and destroyed last.
    kinetics::LabSession session{1};
    LabSession lab(session);
    if (readings > 0) {
      lab.start(QStringLiteral("300"), WithCatalyst, FirstOrder);
      lab.takeReadings(readings);
    }
    QCOMPARE(lab.item("HandInItem")->isEnabled(), enabled);
  }

  // Ctrl+H, the student's line, the answers, "Сдать": both files in the
  // folder, the results file holding what was shown and typed, and the
  // message says where the work went. The second hand-in never overwrites.
  void handsTheWorkInTwice() {
    const QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("Сдача 10А"));
    QVERIFY(QDir().mkpath(folder));
    const SystemSettings settings(HandInSetting(folder));
    kinetics::LabSession session{1};
    LabSession lab(session);
    ThreeRuns(lab);

    QStringList offered;
    // The waits are set up before the key is pressed, because the key press doesn't return until
    // both dialogs have closed. For the same reason the lambdas may capture local variables by
    // reference.
    WhenShown<QInputDialog>([&](QInputDialog* ask) {
      ask->setTextValue(Student);
      // Armed while the question is still open, since the hand-in window follows as soon as it is
      // accepted. Until then the active dialog is of another type, and this wait keeps polling.
      WhenShown<HandInWindow>([&](HandInWindow* form) {
        for (QComboBox* box : form->findChildren<QComboBox*>()) {
          offered << box->objectName();
        }
        auto* second = form->findChild<QComboBox*>(QStringLiteral("orderBox2"));
        QVERIFY(second != nullptr);
        // Index 0 stands for no order given and 1 for the first order, so 2 is the second.
        second->setCurrentIndex(2);
        // Typed with a decimal comma; the record must keep the text just as it was typed, not a
        // number made from it.
        QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("kEdit1")), "1,5e-3");
        QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("eEditWith")), "16100");
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("handInButton")),
                          Qt::LeftButton);
      });
      ask->accept();
    });
    QTest::keyClick(&lab.form, Qt::Key_H, Qt::ControlModifier);

    // The third run hasn't ended, so no order is asked for it.
    QCOMPARE(offered, (QStringList{"orderBox1", "orderBox2"}));
    QCOMPARE(lab.messages, QStringList{QStringLiteral("Работа сдана: %1").arg(folder)});
    const QStringList files = Entries(folder);
    QCOMPARE(files.size(), 2);
    // The results file sorts before the protocol, so cutting its ending off the first entry leaves
    // the base name the two files share.
    const QString name = files.first().chopped(static_cast<int>(qstrlen(ResultsFileEnding)));
    QVERIFY2(name.startsWith(QStringLiteral("10А_Иванов_")), qPrintable(name));
    QCOMPARE(files, (QStringList{name + ResultsFileEnding, name + ProtocolFileEnding}));

    QFile json(QDir(folder).filePath(name + ResultsFileEnding));
    QVERIFY(json.open(QIODevice::ReadOnly));
    const auto read = ResultsFile::Read(json.readAll());
    QVERIFY(std::holds_alternative<kinetics::HandInRecord>(read));
    const auto& record = std::get<kinetics::HandInRecord>(read);
    // The context is taken from the file itself, because the test can't know it beforehand; runs,
    // student and answers are compared in full. An untouched order box reads back as no value, and
    // an untouched k as an empty text.
    const kinetics::HandInRecord expected =
        kinetics::MakeHandInRecord(session.Log(), record.context,
                                   {{{1, std::nullopt, "1,5e-3"}, {2, kinetics::Order::Second, ""}},
                                    {{kinetics::Catalyst::With, "16100"}}});
    QVERIFY(record == expected);
    QCOMPARE(record.runs.size(), std::size_t(3));
    // The record keeps that the order was left to be drawn, rather than naming the drawn one as if
    // it had been chosen.
    QCOMPARE(record.runs[1].order, kinetics::Order::Random);
    QFile pdf(QDir(folder).filePath(name + ProtocolFileEnding));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");

    // The line is asked once a session: the second time goes straight on.
    lab.messages.clear();
    // No answer is prepared for a QInputDialog, because none may appear this time.
    WhenShown<HandInWindow>([&](HandInWindow* form) { form->accept(); });
    lab.item("HandInItem")->trigger();
    QCOMPARE(lab.messages, QStringList{QStringLiteral("Работа сдана: %1").arg(folder)});
    QVERIFY(Entries(folder).contains(name + "-2" + ResultsFileEnding));
    // Two files from each hand-in; the second pair has "-2" after the base name.
    QCOMPARE(Entries(folder).size(), 4);
  }

  void saysWhyNotAndLeavesNothing() {
    const QTemporaryDir root;
    const QString missing = root.filePath(QStringLiteral("gone"));
    const SystemSettings settings(HandInSetting(missing));
    kinetics::LabSession session{1};
    // With the student already known, the item leads straight to the hand-in window, the one
    // dialog this test answers.
    session.SetStudent(Student.toStdString());
    LabSession lab(session);
    ThreeRuns(lab);
    WhenShown<HandInWindow>([&](HandInWindow* form) { form->accept(); });
    lab.item("HandInItem")->trigger();
    QCOMPARE(lab.messages,
             QStringList{QStringLiteral("Папка для сдачи работ не найдена:\n%1\n\nРабота не сдана. "
                                        "Сообщите преподавателю.")
                             .arg(missing)});
    QVERIFY(Entries(root.path()).isEmpty());
  }

  void cancelHandsNothingIn() {
    const QTemporaryDir folder;
    const SystemSettings settings(HandInSetting(folder.path()));
    kinetics::LabSession session{1};
    session.SetStudent(Student.toStdString());
    LabSession lab(session);
    ThreeRuns(lab);
    // The folder exists and the work is ready, so the cancelled window is the one reason for an
    // empty folder and no message.
    WhenShown<HandInWindow>([&](HandInWindow* form) { form->reject(); });
    lab.item("HandInItem")->trigger();
    QVERIFY(lab.messages.isEmpty());
    QVERIFY(Entries(folder.path()).isEmpty());
  }

  // A screen reader hears neither a list's chosen item nor the box Tabbed
  // into; the window says them.
  void saysTheOrderAndTheBoxItComesTo() {
    CoreSession lab(1);
    lab.Run(WithCatalyst, FirstOrder, "300");
    HandInWindow form(lab.log);
    form.show();
    // Qt gives the keyboard focus to a widget of the active window, so without this focusWidget()
    // would not answer the box.
    QApplication::setActiveWindow(&form);
    const auto* news = form.findChild<Announcer*>();
    QVERIFY(news != nullptr);
    auto* order = form.findChild<QComboBox*>(QStringLiteral("orderBox1"));
    // The focus arrives through the event loop, hence the retrying comparison.
    QTRY_COMPARE(QApplication::focusWidget(), order);
    QCOMPARE(news->news(), QStringLiteral("порядок не указан"));
    // Down moves a closed list to its next item, here from no order given to the first.
    QTest::keyClick(order, Qt::Key_Down);
    QCOMPARE(news->news(), QStringLiteral("первый"));
    QTest::keyClick(order, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.findChild<QLineEdit*>(QStringLiteral("kEdit1")));
    QCOMPARE(news->news(), QStringLiteral("k, опыт 1"));
  }

  // The protocol handed in is the saved one with the answers in its blanks.
  void protocolCarriesTheAnswers() {
    CoreSession lab(1);
    // Two temperatures with the catalyst are enough to find E from; the single run without it is
    // not.
    lab.Run(WithCatalyst, FirstOrder, "300");
    lab.Run(WithCatalyst, FirstOrder, "340");
    lab.Run(WithoutCatalyst, FirstOrder, "320");
    kinetics::Protocol protocol = kinetics::MakeProtocol(lab.log, "x", {});
    // Taken before the answers are set, as the measure of what they may change.
    const ProtocolWords blank = ProtocolWords::Of(protocol);
    protocol.answers = {{{2, kinetics::Order::Second, "1,5e-3"}},
                        {{kinetics::Catalyst::With, "16100"}}};
    const ProtocolWords filled = ProtocolWords::Of(protocol);

    // Answers go by run number, not by position: the answer for run 2 lands in block 1, and block
    // 0 keeps its blanks.
    QCOMPARE(filled.runBlocks[0].blanks, blank.runBlocks[0].blanks);
    QCOMPARE(filled.runBlocks[1].blanks, QStringLiteral("Порядок реакции: второй  k = 1,5e-3"));
    QCOMPARE(filled.energyLines.size(), 1);
    QVERIFY2(filled.energyLines[0].contains(QStringLiteral("E = 16100 ")),
             qPrintable(filled.energyLines[0]));
    QCOMPARE(filled.runs.rows, blank.runs.rows);
  }

  void resultsFileReadsBackOrSaysWhy_data() {
    // The part before the bar must occur in the file as written; its first occurrence is replaced
    // by the part after it.
    QTest::addColumn<QByteArray>("edit"); // a replacement in the written file: "from|to"
    QTest::addColumn<QString>("reason");  // empty: read back equal
    QTest::addRow("as written") << QByteArray() << QString();
    QTest::addRow("not JSON") << QByteArray("{|[") << QStringLiteral("не JSON");
    QTest::addRow("another format")
        << QByteArray("kinetics-hand-in|other") << QStringLiteral("не файл результатов Kinetics");
    QTest::addRow("a newer version")
        << QByteArray("\"version\": 1|\"version\": 2")
        << QStringLiteral("версия 2, программа читает только версию 1");
    QTest::addRow("a field of the wrong kind")
        << QByteArray("\"seconds\": 0|\"seconds\": \"0\"")
        << QStringLiteral("поле «seconds» отсутствует или неверно");
    QTest::addRow("an unknown order") << QByteArray("\"random\"|\"third\"")
                                      << QStringLiteral("поле «order» отсутствует или неверно");
  }
  void resultsFileReadsBackOrSaysWhy() {
    QFETCH(QByteArray, edit);
    QFETCH(QString, reason);
    CoreSession lab(1);
    // Drawn on purpose: this is the first run in the file, so "random" is there for the
    // unknown-order row to replace. The comma in the temperature and the quotes in the student's
    // name below must also survive the round trip.
    lab.Run(WithCatalyst, RandomOrder, "300,5");
    lab.Run(WithCatalyst, FirstOrder, "340");
    lab.Run(WithoutCatalyst, SecondOrder, "320", 2);
    lab.session.SetStudent("Иванов \"Ваня\", 10А");
    lab.session.CheckRateConstant(2, 0, "1e-3");
    const kinetics::HandInRecord record = kinetics::MakeHandInRecord(
        lab.log, {"1.0", "pc07", {2027, 1, 4, 9, 5, 7}, "ru", false},
        {{{1, kinetics::Order::First, "2e-3"}}, {{kinetics::Catalyst::With, "16000"}}});
    QByteArray bytes = ResultsFile::Bytes(record);
    if (!edit.isEmpty()) {
      const QList<QByteArray> parts = edit.split('|');
      // Stops if the text to replace isn't there, for indexOf would then give -1 and the row would
      // test something else.
      QVERIFY2(bytes.contains(parts[0]), bytes.constData());
      bytes.replace(bytes.indexOf(parts[0]), parts[0].size(), parts[1]);
    }
    const auto read = ResultsFile::Read(bytes);
    if (reason.isEmpty()) {
      QVERIFY(std::holds_alternative<kinetics::HandInRecord>(read));
      QVERIFY(std::get<kinetics::HandInRecord>(read) == record);
    } else {
      QVERIFY(std::holds_alternative<QString>(read));
      // Compares just the beginning, so that a reason may go on with details, such as where the
      // parser stopped.
      QVERIFY2(std::get<QString>(read).startsWith(reason), qPrintable(std::get<QString>(read)));
    }
  }
};

KINETICS_TEST_MAIN(HandInTest)
#include "HandInTest.moc"
