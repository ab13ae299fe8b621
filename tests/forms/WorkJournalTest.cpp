// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QWidget>

#include <sqlite3.h>

#include <memory>

#include "FormsTest.h"
#include "app/Language.h"
#include "main/WorkJournal.h"

namespace {

// The clock handed to the journal, the same for each start. The 09:05 in the questions does not
// come from it but from the start time given to the session in Readings.
constexpr std::int64_t Noon = 1'800'000'000;

// Under every question, then its answers as the asker records them.
const QString NoAnswer =
    QStringLiteral("«Нет» — начать новую работу; прежняя останется в журнале. [Да/Нет]");

// What the user was told and asked, in order; every question answered `answer`.
struct Conversation {
  QStringList messages, questions;
  bool answer = true;

  // Both lambdas keep `this`, so a Conversation must stay where it is and outlive the journal that
  // calls them.
  Messenger messenger() {
    return [this](const QString& text) { messages << text; };
  }
  // A question and its informative text a line each, then its answers.
  Asker asker() {
    return [this](const QString& text, const QString& informative, const QString& yes,
                  const QString& no) {
      questions << text + "\n" + informative + " [" + yes + "/" + no + "]";
      return answer;
    };
  }
};

// A copy of the program's start: a session and its journal in `folder`.
struct Start {
  // The order of the members matters: they are destroyed from the last up, so the journal goes
  // while the session and the conversation it was given still exist.
  Conversation conversation;
  kinetics::LabSession session{7};
  std::unique_ptr<WorkJournal> journal;

  Start(const QString& folder, bool answer) {
    // Set before Open, which may ask at once; when the constructor returns, what was told and
    // asked is already in the conversation.
    conversation.answer = answer;
    journal = std::make_unique<WorkJournal>(session, conversation.messenger(), conversation.asker(),
                                            folder, [] { return Noon; });
    journal->Open();
  }
  // Starts a new run, then pairs a tick with a record `count` times and leaves the run going.
  // Called twice, it makes two runs: Readings(1) then Readings(3) give two runs and four readings.
  void Readings(int count) {
    session.Start(kinetics::Catalyst::With, kinetics::Order::Random, "300", {2027, 1, 15, 9, 5, 0});
    for (int i = 0; i < count; ++i) {
      session.Tick();
      session.Record();
    }
  }
};

// Another program's connection to the journal, holding its write lock while
// it lives.
class Holder {
public:
  explicit Holder(const QString& journal, const char* begin = "BEGIN IMMEDIATE") {
    sqlite3_open(QFile::encodeName(journal).constData(), &m_db);
    held = sqlite3_exec(m_db, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~Holder() {
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(m_db);
  }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;
  bool held = false;

private:
  sqlite3* m_db = nullptr;
};

// Counts the stored readings, or gives -1 when the file cannot be opened or read, for instance
// while it is locked, so that a polling check simply tries again. Opening read-only creates no
// file, and SQLite accepts a null statement or handle in the two calls at the end.
int ReadingsIn(const QString& journal) {
  sqlite3* db = nullptr;
  sqlite3_stmt* count = nullptr;
  int readings = -1;
  if (sqlite3_open_v2(QFile::encodeName(journal).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
          SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT count(*) FROM reading", -1, &count, nullptr) == SQLITE_OK &&
      sqlite3_step(count) == SQLITE_ROW) {
    readings = sqlite3_column_int(count, 0);
  }
  sqlite3_finalize(count);
  sqlite3_close(db);
  return readings;
}

// Counts the paints of the widget it watches.
class PaintCounter : public QObject {
public:
  int paints = 0;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++paints;
    }
    return QObject::eventFilter(watched, event);
  }
};

} // namespace

class WorkJournalTest : public QObject {
  Q_OBJECT

  QTemporaryDir home;
  QString folder() const { return home.filePath(QStringLiteral("state/kinetics")); }

private slots:
  void initTestCase() {
    kinetics::app::InstallTranslations(*qApp, kinetics::app::Language::Russian, false);
  }
  // Runs before each test and data row, so each begins without a journal. It removes a directory
  // but not a plain file standing at that path.
  void init() { QDir(folder()).removeRecursively(); }

  void questionNamesTheTimeTheRunsAndTheStudent_data() {
    QTest::addColumn<int>("runs");
    QTest::addColumn<QString>("student");
    QTest::addColumn<QString>("question");
    const QString unnamed = QStringLiteral("Продолжить работу, начатую в 09:05 (%1)?");
    // Russian picks the noun by the number's last digits: 1 and 21 take опыт, 2, 4 and 22 take
    // опыта, 5 takes опытов. 11 and 12 end like 1 and 2 but go with 5, so they need rows of their
    // own.
    QTest::addRow("one") << 1 << "" << unnamed.arg("1 опыт");
    QTest::addRow("two") << 2 << "" << unnamed.arg("2 опыта");
    QTest::addRow("four") << 4 << "" << unnamed.arg("4 опыта");
    QTest::addRow("five") << 5 << "" << unnamed.arg("5 опытов");
    QTest::addRow("eleven") << 11 << "" << unnamed.arg("11 опытов");
    QTest::addRow("twelve") << 12 << "" << unnamed.arg("12 опытов");
    QTest::addRow("twenty-one") << 21 << "" << unnamed.arg("21 опыт");
    QTest::addRow("twenty-two") << 22 << "" << unnamed.arg("22 опыта");
    QTest::addRow("one, named")
        << 1 << "Иванов Иван, 10 Б"
        << "Продолжить работу «Иванов Иван, 10 Б», начатую в 09:05 (1 опыт)?";
    QTest::addRow("two, named")
        << 2 << "Иванов Иван, 10 Б"
        << "Продолжить работу «Иванов Иван, 10 Б», начатую в 09:05 (2 опыта)?";
    QTest::addRow("five, named")
        << 5 << "Иванов Иван, 10 Б"
        << "Продолжить работу «Иванов Иван, 10 Б», начатую в 09:05 (5 опытов)?";
    // Taken as it was typed, never as a place for the time.
    QTest::addRow("a name like a place for a value")
        << 1 << "%1 %2"
        << "Продолжить работу «%1 %2», начатую в 09:05 (1 опыт)?";
  }
  void questionNamesTheTimeTheRunsAndTheStudent() {
    QFETCH(int, runs);
    QFETCH(QString, student);
    QFETCH(QString, question);
    // The 59 seconds are cut off, not rounded up, and the hour gets a leading zero: 9:05:59 is
    // shown as 09:05.
    QCOMPARE(WorkJournal::ContinueQuestion({2027, 1, 15, 9, 5, 59}, runs, student.toStdString()),
             question);
  }

  void questionInEnglish() {
    QTranslator english;
    QVERIFY(english.load(QStringLiteral(":/i18n/kinetics_en.qm")));
    // Qt asks the translator installed last first, so English hides the Russian of initTestCase
    // until it is removed at the end.
    QCoreApplication::installTranslator(&english);
    QCOMPARE(WorkJournal::ContinueQuestion({2027, 1, 15, 14, 30, 0}, 1),
             QStringLiteral("Continue the work begun at 14:30 (1 run)?"));
    QCOMPARE(WorkJournal::ContinueQuestion({2027, 1, 15, 14, 30, 0}, 3),
             QStringLiteral("Continue the work begun at 14:30 (3 runs)?"));
    QCOMPARE(WorkJournal::ContinueQuestion({2027, 1, 15, 14, 30, 0}, 1, "Ivanov Ivan, 10 B"),
             QStringLiteral("Continue the work “Ivanov Ivan, 10 B” begun at 14:30 (1 run)?"));
    QCOMPARE(WorkJournal::ContinueQuestion({2027, 1, 15, 14, 30, 0}, 2, "Ivanov Ivan, 10 B"),
             QStringLiteral("Continue the work “Ivanov Ivan, 10 B” begun at 14:30 (2 runs)?"));
    QCOMPARE(WorkJournal::ContinueInformation(),
             QStringLiteral("“No” starts a new work; the earlier one stays in the journal."));
    QCoreApplication::removeTranslator(&english);
  }

  void yesBringsTheWorkBackEnded() {
    {
      // The inner block destroys the first start before the second opens the same folder, so the
      // second reads what has been stored and closed.
      Start first(folder(), true);
      QVERIFY(first.conversation.questions.isEmpty());
      first.Readings(2);
      first.session.SetStudent("Иванова, 11-2");
    }
    Start second(folder(), true);
    QCOMPARE(second.conversation.messages, QStringList());
    QCOMPARE(second.conversation.questions.size(), 1);
    QCOMPARE(second.conversation.questions[0],
             QStringLiteral("Продолжить работу «Иванова, 11-2», начатую в 09:05 (1 опыт)?\n") +
                 NoAnswer);
    const kinetics::RunLog& log = second.session.Log();
    QCOMPARE(log.Runs().size(), 1u);
    QCOMPARE(log.Runs()[0].readings.size(), 2u);
    QVERIFY2(log.Runs()[0].ended, "a run left going comes back ended");
    QCOMPARE(log.Student(), std::string("Иванова, 11-2"));
    QCOMPARE(log.CurrentRun(), nullptr);

    // Continued, the work grows; its next start offers it whole.
    second.Readings(1);
    // Closes the second's journal by hand, as `second` itself lives to the end of the test. The
    // third then finds two runs, the restored one and the one just made; its answer does not
    // matter, for the question is recorded first.
    second.journal.reset();
    Start third(folder(), false);
    QVERIFY2(third.conversation.questions.value(0).contains("(2 опыта)"),
             qPrintable(third.conversation.questions.value(0)));
  }

  void noStartsEmptyAndIsNotAskedAgain() {
    {
      Start first(folder(), true);
      first.Readings(3);
    }
    {
      Start second(folder(), false);
      QCOMPARE(
          second.conversation.questions,
          QStringList(QStringLiteral("Продолжить работу, начатую в 09:05 (1 опыт)?\n") + NoAnswer));
      QVERIFY(second.session.Log().Runs().empty());
    }
    // Nothing was recorded after the refusal, so the latest work has no runs to offer, and the
    // older one is not offered in its place.
    Start third(folder(), true);
    QCOMPARE(third.conversation.questions, QStringList());
  }

  void anUnreadableJournalIsToldOnceAndMovedAside() {
    QVERIFY(QDir().mkpath(folder()));
    QFile broken(folder() + "/journal.db");
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // These bytes, the letter x throughout, hold no SQLite header, so the file cannot be taken for
    // a database.
    broken.write(QByteArray(4096, 'x'));
    broken.close();
    {
      Start first(folder(), true);
      QCOMPARE(first.conversation.messages.size(), 1);
      const QString& message = first.conversation.messages[0];
      QVERIFY2(message.startsWith("Прежнюю работу прочитать не удалось; её файл сохранён как " +
                                  folder() + "/journal-broken-"),
               qPrintable(message));
      QCOMPARE(first.conversation.questions, QStringList());
      first.Readings(1);
    }
    Start second(folder(), true);
    QCOMPARE(second.conversation.messages, QStringList());
    QCOMPARE(second.session.Log().Runs().size(), 1u);
  }

  void anUnwritableFolderLeavesTheWorkInMemory_data() {
    QTest::addColumn<bool>("lockBlocked");
    QTest::addRow("a file where the folder should be") << false;
    QTest::addRow("a folder where the lock file should be") << true;
  }
  void anUnwritableFolderLeavesTheWorkInMemory() {
    QFETCH(bool, lockBlocked);
    // Both obstacles stop root as well, which permission bits would not.
    if (lockBlocked) {
      QVERIFY(QDir().mkpath(folder() + "/journal.lock"));
    } else {
      QVERIFY(QDir().mkpath(QFileInfo(folder()).path()));
      QFile blocker(folder());
      QVERIFY(blocker.open(QIODevice::WriteOnly));
      blocker.close();
    }
    Start first(folder(), true);
    QCOMPARE(first.conversation.messages,
             QStringList("Работа не будет сохранена на диске: в папку " + folder() +
                         " записать не удаётся."));
    first.Readings(5);
    QCOMPARE(first.session.Log().Runs().size(), 1u);
    QCOMPARE(first.session.Log().Runs()[0].readings.size(), 5u);
    QCOMPARE(first.conversation.messages.size(), 1);
    // The blocking file is removed here because init() would leave it in the way of the tests that
    // follow; the blocking directory is left to init().
    QVERIFY(lockBlocked || QFile::remove(folder()));
  }

  // Neither a journal another copy holds nor a newer version's is touched:
  // one message, and the work goes on in memory.
  void aJournalNotThisCopysIsToldOnceAndLeftAlone_data() {
    QTest::addColumn<bool>("newer");
    QTest::addColumn<QString>("told");
    QTest::addRow("held by another copy")
        << false << "Журнал занят другой копией программы; эта работа не будет сохранена на диске.";
    QTest::addRow("of a newer version")
        << true
        << "Журнал записан более новой версией программы и оставлен как есть; эта работа не "
           "будет сохранена на диске.";
  }
  void aJournalNotThisCopysIsToldOnceAndLeftAlone() {
    QFETCH(bool, newer);
    QFETCH(QString, told);
    {
      Start first(folder(), true);
      first.Readings(1);
    }
    const QString journal = folder() + "/journal.db";
    std::unique_ptr<Holder> holder;
    if (newer) {
      // This unnamed Holder is gone by the end of the statement, so the file is marked with
      // version 99 but not locked.
      Holder(journal, "PRAGMA user_version = 99");
    } else {
      // BEGIN EXCLUSIVE keeps out other writers and, outside WAL mode, readers too.
      holder = std::make_unique<Holder>(journal, "BEGIN EXCLUSIVE");
      QVERIFY(holder->held);
    }
    Start second(folder(), true);
    QCOMPARE(second.conversation.messages, QStringList(told));
    QCOMPARE(second.conversation.questions, QStringList());
    second.Readings(2);
    QCOMPARE(second.session.Log().Runs().at(0).readings.size(), 2u);
    QCOMPARE(second.conversation.messages.size(), 1);
    // The lock must go before the count, which could otherwise fail and give -1. The one reading
    // left is the first start's; the second's two stayed in memory.
    holder.reset();
    QCOMPARE(ReadingsIn(journal), 1);
    QCOMPARE(QDir(folder()).entryList({"journal-broken-*"}), QStringList());
  }

  void aJournalHeldUpSaysSoOnceAndCatchesUp() {
    Start first(folder(), true);
    first.Readings(1);
    const QString journal = folder() + "/journal.db";
    auto holder = std::make_unique<Holder>(journal);
    QVERIFY(holder->held);
    // Recording goes on under the lock and nothing is told yet; the message comes later, while
    // QTRY_COMPARE runs the event loop.
    first.Readings(3);
    QCOMPARE(first.conversation.messages, QStringList());
    QTRY_COMPARE_WITH_TIMEOUT(first.conversation.messages.size(), 1, 10'000);
    QVERIFY2(first.conversation.messages[0].startsWith(
                 "Журнал не успевает записывать работу: его файл занят другой программой."),
             qPrintable(first.conversation.messages[0]));
    holder.reset();
    QTRY_COMPARE_WITH_TIMEOUT(ReadingsIn(journal), 4, 10'000);
    QCOMPARE(first.conversation.messages.size(), 1);
  }

  void opensOnlyAfterTheFirstPaint() {
    {
      Start first(folder(), true);
      first.Readings(1);
    }
    Conversation conversation;
    QWidget window;
    PaintCounter counter;
    window.installEventFilter(&counter);
    // -1 means not asked yet, 0 means asked before a paint.
    int paintsWhenAsked = -1;
    const Asker asker = conversation.asker();
    kinetics::LabSession session{3};
    // Made by hand, since Start calls Open in its constructor; the wrapped asker notes the paint
    // count at the moment of the question and then lets the conversation answer.
    WorkJournal journal(
        session, conversation.messenger(),
        [&](const QString& text, const QString& informative, const QString& yes,
            const QString& no) {
          paintsWhenAsked = counter.paints;
          return asker(text, informative, yes, no);
        },
        folder(), [] { return Noon; });
    journal.OpenAfterFirstPaint(window);
    // Running the event loop is not enough to open the journal while the window is hidden.
    QCoreApplication::processEvents();
    QCOMPARE(conversation.questions, QStringList());
    window.show();
    QTRY_COMPARE(conversation.questions.size(), 1);
    QVERIFY2(paintsWhenAsked > 0, "asked before the window was painted");
    QCOMPARE(session.Log().Runs().size(), 1u);
  }
};

KINETICS_TEST_MAIN(WorkJournalTest)
#include "WorkJournalTest.moc"
