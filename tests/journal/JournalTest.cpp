// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/Journal.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "CaseName.h"
#include "CoreSession.h"
#include "FailingLocks.h"
#include "JournalFixture.h"

namespace kinetics::journal {
namespace {

constexpr std::int64_t Noon = 1'800'000'000; // a moment in 2027, seconds since the epoch
constexpr std::int64_t Minute = 60;

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL straight on a file, as another program would.
void ExecuteOn(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
}

std::int64_t CountOn(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_stmt* statement = nullptr;
  std::int64_t count = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    count = sqlite3_column_int64(statement, 0);
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return count;
}

CheckAttempt Check(CheckKind kind, int run, int secondRun, bool correct, std::string typed) {
  return {kind, run, secondRun, Order::Second, typed, correct, 1};
}

class JournalTest : public ::testing::Test, protected CoreSession {
protected:
  JournalTest() : CoreSession(11) {}

  OpenResult Open(std::int64_t now = Noon) { return Journal::Open(folder.Path(), now); }

  // A journal of one work: `readings` readings of one run, closed.
  void WriteWork(int readings, std::int64_t at, std::string_view temperature = "300") {
    OpenResult opened = Open(at);
    ASSERT_NE(opened.journal, nullptr);
    ASSERT_EQ(opened.journal->StartNew(at), WriteOutcome::Written);
    CoreSession session(3);
    session.Start(WithCatalyst, FirstOrder, temperature);
    session.TakeReadings(readings, 10);
    ASSERT_EQ(opened.journal->Record(session.log, at), WriteOutcome::Written);
  }

  TemporaryFolder folder;
};

TEST_F(JournalTest, GivesBackEveryKindOfEntryAsItWasWritten) {
  OpenResult first = Open();
  ASSERT_NE(first.journal, nullptr);
  EXPECT_FALSE(first.offer.has_value()) << "nothing to offer in a new journal";
  EXPECT_TRUE(first.movedAsideTo.empty());
  ASSERT_EQ(first.journal->StartNew(Noon), WriteOutcome::Written);
  Journal& journal = *first.journal;
  const auto record = [&] { ASSERT_EQ(journal.Record(log, Noon), WriteOutcome::Written); };

  Start(WithCatalyst, FirstOrder, "300,5", {2026, 3, 9, 10, 15, 7});
  record();
  for (int i = 0; i < ReadingRows; ++i) { // the fifth ends the run
    TickTo(20 * i + 3);
    Record();
    record();
  }
  Start(WithoutCatalyst, RandomOrder, "", {2026, 3, 9, 10, 31, 0}); // at the fallback
  TakeReadings(2, 30);
  record();
  Reset();
  record();
  // Checks of every field's kind, whatever a verdict would be: brought in as a
  // store brings a log back, every run having ended.
  RunLogContents checked = log.Contents();
  checked.checks.push_back(Check(CheckKind::RateConstant, 1, 0, true, "0,0011"));
  checked.checks.push_back(Check(CheckKind::ActivationEnergy, 1, 2, false, "1.6e4"));
  checked.checks.push_back(
      Check(CheckKind::RateConstant, INT_MAX, INT_MIN, true, "1")); // int's ends
  session.RestoreLog(std::move(checked));
  session.SetStudent("Ёлкина А. \"Б\" 'В', гр. 11-2");
  record();
  Start(WithCatalyst, SecondOrder, "1e3", {2026, 3, 9, 23, 59, 59});
  TakeReadings(3, 7);
  record(); // still going when the program ends
  first.journal.reset();

  const OpenResult second = Open(Noon + Minute);
  ASSERT_TRUE(second.offer.has_value());
  EXPECT_EQ(second.offer->runCount, 3);
  EXPECT_EQ(FormatClockTime(second.offer->begun), "10:15:07");
  ExpectSameWork(second.offer->content, log);
  EXPECT_FALSE(second.offer->content.runs.back().ended);
}

TEST_F(JournalTest, ContinuesAnOfferedWorkAndDeclinedWorksAreNotOfferedAgain) {
  WriteWork(2, Noon);
  {
    OpenResult opened = Open(Noon + Minute);
    ASSERT_TRUE(opened.offer.has_value());
    opened.journal->Continue();
    for (const RunEntry& run : opened.offer->content.runs) {
      Start(static_cast<int>(run.catalyst), static_cast<int>(run.order), run.temperatureText,
            run.start);
      TakeReadings(static_cast<int>(run.readings.size()), 10);
    }
    Close(); // restored: the run left going has ended
    Start(WithoutCatalyst, SecondOrder, "350");
    TakeReadings(1, 10);
    ASSERT_EQ(opened.journal->Record(log, Noon + 2 * Minute), WriteOutcome::Written);
  }
  {
    const OpenResult opened = Open(Noon + 3 * Minute);
    ASSERT_TRUE(opened.offer.has_value()) << "continued, it is offered again";
    ExpectSameWork(opened.offer->content, log);
    ASSERT_EQ(opened.journal->StartNew(Noon + 3 * Minute), WriteOutcome::Written);
  }
  EXPECT_FALSE(Open(Noon + 4 * Minute).offer.has_value()) << "declined, it is archived";
}

TEST_F(JournalTest, WritesALogThatReplacesTheOneItContinued) {
  WriteWork(4, Noon);
  OpenResult opened = Open(Noon);
  ASSERT_TRUE(opened.offer.has_value());
  opened.journal->Continue();
  Start(WithoutCatalyst, SecondOrder, "350");
  TakeReadings(1, 10);
  ASSERT_EQ(opened.journal->Record(log, Noon), WriteOutcome::Written);
  opened.journal.reset();
  ExpectSameWork(Open(Noon).offer.value().content, log);
}

struct AgeCase {
  const char* name;
  std::int64_t age; // seconds since the work's last change
  int readings;
  bool offered;
};

class OfferedWithin : public JournalTest, public ::testing::WithParamInterface<AgeCase> {};

TEST_P(OfferedWithin, FourHoursOfTheLastChange) {
  WriteWork(GetParam().readings, Noon);
  EXPECT_EQ(Open(Noon + GetParam().age).offer.has_value(), GetParam().offered);
  // Whatever was not offered is not offered later either.
  EXPECT_EQ(Open(Noon + GetParam().age).offer.has_value(), GetParam().offered);
}

INSTANTIATE_TEST_SUITE_P(Ages, OfferedWithin,
                         ::testing::Values(AgeCase{"just_written", 0, 1, true},
                                           AgeCase{"a_second_short_of_four_hours", OfferSeconds - 1,
                                                   1, true},
                                           AgeCase{"four_hours", OfferSeconds, 1, false},
                                           AgeCase{"a_day", 24 * 60 * Minute, 5, false},
                                           AgeCase{"clock_set_back", -Minute, 1, true},
                                           AgeCase{"no_reading", 0, 0, false}),
                         CaseName());

TEST_F(JournalTest, ArchiveKeepsTheLastTwentyWorks) {
  const int works = ArchivedWorks + 5;
  for (int i = 0; i < works; ++i) {
    WriteWork(1, Noon + i * Minute, std::to_string(300 + i));
  }
  ASSERT_NE(Open(Noon + works * Minute).journal->StartNew(Noon + works * Minute),
            WriteOutcome::Failed);
  const std::string journal = folder / "journal.db";
  EXPECT_EQ(CountOn(journal, "SELECT count(*) FROM work WHERE archived = 1"), ArchivedWorks);
  EXPECT_EQ(CountOn(journal, "SELECT count(*) FROM run"), ArchivedWorks);
  // The oldest five went, the newest stayed.
  EXPECT_EQ(CountOn(journal, "SELECT min(CAST(temperature_text AS INTEGER)) FROM run"), 305);
  EXPECT_EQ(CountOn(journal, "SELECT count(*) FROM reading WHERE work NOT IN "
                             "(SELECT id FROM work)"),
            0);
}

// An open with nothing done after it: what it tidied is in the file all the same.
TEST_F(JournalTest, TheCleanUpOfAnOpenIsSaved) {
  for (int i = 0; i <= ArchivedWorks; ++i) { // each start archives the work before it
    WriteWork(1, Noon + i * Minute, std::to_string(300 + i));
  }
  const std::string journal = folder / "journal.db";
  ExecuteOn(journal, "INSERT INTO work (created, changed) VALUES (" + std::to_string(Noon) + ", " +
                         std::to_string(Noon) + ")");
  ASSERT_EQ(CountOn(journal, "SELECT count(*) FROM work WHERE archived = 0"), 2);
  ASSERT_EQ(CountOn(journal, "SELECT count(*) FROM work WHERE archived = 1"), ArchivedWorks);

  // The last work four hours old, the empty one older still.
  EXPECT_FALSE(Open(Noon + ArchivedWorks * Minute + OfferSeconds).offer.has_value());
  EXPECT_EQ(CountOn(journal, "SELECT count(*) FROM work WHERE archived = 0"), 0)
      << "the empty work deleted, the old one archived";
  EXPECT_EQ(CountOn(journal, "SELECT count(*) FROM work WHERE archived = 1"), ArchivedWorks);
  EXPECT_EQ(CountOn(journal, "SELECT min(CAST(temperature_text AS INTEGER)) FROM run"), 301)
      << "the oldest archived work trimmed";
}

TEST_F(JournalTest, TwoCopiesKeepTheirWorksApart) {
  OpenResult first = Open(Noon);
  ASSERT_EQ(first.journal->StartNew(Noon), WriteOutcome::Written);
  CoreSession one(1), two(2);
  one.Start(WithCatalyst, FirstOrder, "301");
  one.TakeReadings(2, 10);
  ASSERT_EQ(first.journal->Record(one.log, Noon), WriteOutcome::Written);

  OpenResult second = Open(Noon + Minute);
  EXPECT_FALSE(second.offer.has_value()) << "the first copy's work is not offered while it runs";
  ASSERT_EQ(second.journal->StartNew(Noon + Minute), WriteOutcome::Written);
  two.Start(WithoutCatalyst, SecondOrder, "302");
  two.TakeReadings(3, 10);
  ASSERT_EQ(second.journal->Record(two.log, Noon + Minute), WriteOutcome::Written);
  one.TakeReadings(3, 10);
  ASSERT_EQ(first.journal->Record(one.log, Noon + 2 * Minute), WriteOutcome::Written);
  first.journal.reset();
  second.journal.reset();

  // Each is offered on its own, the last changed first.
  OpenResult third = Open(Noon + 3 * Minute);
  ASSERT_TRUE(third.offer.has_value());
  ExpectSameWork(third.offer->content, one.log);
  OpenResult fourth = Open(Noon + 3 * Minute);
  ASSERT_TRUE(fourth.offer.has_value()) << "the third copy holds the first work";
  ExpectSameWork(fourth.offer->content, two.log);
}

// A journal that is not this program's, or not whole, is kept aside for
// whoever wants to look at it, and a new one begins.
struct BrokenCase {
  const char* name;
  void (*spoil)(const std::string& journal);
};

class BrokenJournal : public JournalTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenJournal, IsMovedAsideAndANewOneBegins) {
  for (int i = 0; i < 8; ++i) { // a few pages, so that a cut loses some
    WriteWork(3, Noon + i, std::string(500, '3'));
  }
  const std::string journal = folder / "journal.db";
  GetParam().spoil(journal);
  const std::string spoilt = ReadFile(journal);

  OpenResult opened = Open(Noon + Minute);
  ASSERT_NE(opened.journal, nullptr) << "the work goes on in a new journal";
  EXPECT_FALSE(opened.offer.has_value());
  std::tm local{};
  const std::time_t now = Noon + Minute;
  localtime_r(&now, &local);
  char date[16];
  std::strftime(date, sizeof date, "%Y-%m-%d", &local);
  EXPECT_EQ(opened.movedAsideTo, folder / ("journal-broken-" + std::string(date) + ".db"));
  EXPECT_EQ(ReadFile(opened.movedAsideTo), spoilt) << "kept as it was";

  CoreSession session(5);
  session.Start(WithCatalyst, FirstOrder, "300");
  session.TakeReadings(1, 10);
  ASSERT_EQ(opened.journal->StartNew(Noon + Minute), WriteOutcome::Written);
  ASSERT_EQ(opened.journal->Record(session.log, Noon + Minute), WriteOutcome::Written);
  opened.journal.reset();
  const OpenResult again = Open(Noon + Minute);
  EXPECT_TRUE(again.movedAsideTo.empty()) << "said once";
  ASSERT_TRUE(again.offer.has_value());
  ExpectSameWork(again.offer->content, session.log);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenJournal,
    ::testing::Values(
        BrokenCase{"truncated",
                   [](const std::string& journal) {
                     ExecuteOn(journal, "PRAGMA wal_checkpoint(TRUNCATE)");
                     std::filesystem::resize_file(journal, std::filesystem::file_size(journal) / 2);
                   }},
        BrokenCase{"random_bytes",
                   [](const std::string& journal) {
                     std::mt19937 random(23);
                     std::string bytes(8192, '\0');
                     for (char& byte : bytes) {
                       byte = static_cast<char>(random());
                     }
                     std::filesystem::remove(journal + "-wal");
                     WriteFile(journal, bytes);
                   }},
        BrokenCase{"another_programs_file",
                   [](const std::string& journal) {
                     std::filesystem::remove(journal);
                     std::filesystem::remove(journal + "-wal");
                     WriteFile(journal, "");
                     ExecuteOn(journal, "CREATE TABLE notes (text TEXT);"
                                        "INSERT INTO notes VALUES ('a shopping list')");
                   }},
        BrokenCase{"readings_without_their_run",
                   [](const std::string& journal) { ExecuteOn(journal, "DELETE FROM run"); }},
        BrokenCase{"run_number_beyond_int",
                   [](const std::string& journal) {
                     // 2^32 + 1 would be run 1 again, readings and all, if cut to an int.
                     ExecuteOn(journal, "UPDATE run SET number = 4294967297 WHERE work = "
                                        "(SELECT max(id) FROM work)");
                   }},
        BrokenCase{"newer_schema",
                   [](const std::string& journal) {
                     ExecuteOn(journal,
                               "PRAGMA user_version = " + std::to_string(SchemaVersion + 1));
                   }},
        BrokenCase{"damaged_page",
                   [](const std::string& journal) {
                     ExecuteOn(journal, "PRAGMA wal_checkpoint(TRUNCATE)");
                     std::string bytes = ReadFile(journal);
                     for (std::size_t i = 4096 + 16; i < 4096 + 200; ++i) {
                       bytes[i] = '\x7f';
                     }
                     WriteFile(journal, bytes);
                   }}),
    CaseName());

TEST_F(JournalTest, ABrokenJournalOfTheSameDayIsKeptBesideTheFirst) {
  WriteFile(folder / "journal.db", "not a journal at all, and long enough to be read as one");
  const std::string first = Open().movedAsideTo;
  WriteFile(folder / "journal.db", "not a journal either, and long enough to be read as one.");
  const std::string second = Open().movedAsideTo;
  EXPECT_NE(first, second);
  EXPECT_TRUE(second.ends_with("-2.db")) << second;
  EXPECT_TRUE(std::filesystem::exists(first));
}

// A journal or a lock file that cannot be opened: no journal this session.
struct UnopenableCase {
  const char* name;
  const char* file;
  void (*block)(const std::string& path);
};

class UnopenableFile : public JournalTest, public ::testing::WithParamInterface<UnopenableCase> {};

TEST_P(UnopenableFile, LeavesTheWorkInMemory) {
  GetParam().block(folder / GetParam().file);
  const OpenResult opened = Open();
  EXPECT_EQ(opened.journal, nullptr);
  EXPECT_TRUE(opened.movedAsideTo.empty());
}

void MakeFolder(const std::string& path) { std::filesystem::create_directory(path); }
void MakeDanglingLink(const std::string& path) {
  std::filesystem::create_symlink(path + "-nowhere", path);
}

INSTANTIATE_TEST_SUITE_P(
    Blocked, UnopenableFile,
    ::testing::Values(UnopenableCase{"journal_a_folder", "journal.db", MakeFolder},
                      UnopenableCase{"lock_a_folder", "journal.lock", MakeFolder},
                      UnopenableCase{"lock_a_dangling_link", "journal.lock", MakeDanglingLink}),
    CaseName());

// Only a lock that another copy holds keeps a work from being offered; a lock
// that fails otherwise is a file system that cannot lock.
struct LockErrorCase {
  const char* name;
  int error;
  bool offered;
};

class LockFailing : public JournalTest, public ::testing::WithParamInterface<LockErrorCase> {};

TEST_P(LockFailing, HoldsBackAWorkOnlyForAnotherCopy) {
  WriteWork(2, Noon);
  const FailingLocks failing(GetParam().error);
  const OpenResult opened = Open(Noon + Minute);
  ASSERT_NE(opened.journal, nullptr);
  EXPECT_EQ(opened.offer.has_value(), GetParam().offered);
}

INSTANTIATE_TEST_SUITE_P(Errors, LockFailing,
                         ::testing::Values(LockErrorCase{"bad_descriptor", EBADF, true},
                                           LockErrorCase{"no_locks", ENOLCK, true},
                                           LockErrorCase{"invalid", EINVAL, true},
                                           LockErrorCase{"held_again", EAGAIN, false},
                                           LockErrorCase{"held_access", EACCES, false}),
                         CaseName());

TEST(Connection, ClosesOnceHoweverOftenItIsClosed) {
  const TemporaryFolder folder;
  std::ofstream(folder / "empty.db").close();
  Connection connection;
  ASSERT_EQ(connection.Open(folder / "empty.db"), SQLITE_OK);
  connection.Close();
  EXPECT_EQ(connection.Handle(), nullptr);
  connection.Close(); // and its destructor once more
}

// The disk fills up in the middle of the work: the journal stops once, the
// work goes on, and what it had written is offered at the next start.
TEST_F(JournalTest, AFullDiskStopsTheJournalOnceAndKeepsWhatWasWritten) {
  OpenResult opened = Open();
  ASSERT_EQ(opened.journal->StartNew(Noon), WriteOutcome::Written);
  Start(WithCatalyst, FirstOrder, "300");
  TakeReadings(1, 10);
  ASSERT_EQ(opened.journal->Record(log, Noon), WriteOutcome::Written);
  const RunLog written = log;
  opened.journal.reset();

  // A child process with a file size limit: writing past it fails as a full
  // disk does, with no mount and no root.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    OpenResult reopened = Open();
    if (!reopened.offer) {
      _exit(2);
    }
    reopened.journal->Continue();
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::vector<WriteOutcome> outcomes;
    for (int run = 0; run < 200; ++run) {
      Start(WithoutCatalyst, SecondOrder, std::string(2000, '4'));
      TakeReadings(1, 10);
      outcomes.push_back(reopened.journal->Record(log, Noon));
      if (outcomes.back() != WriteOutcome::Written) {
        break;
      }
    }
    outcomes.push_back(reopened.journal->Record(log, Noon));
    const bool once = outcomes.size() >= 2 &&
                      outcomes[outcomes.size() - 2] == WriteOutcome::Failed &&
                      outcomes.back() == WriteOutcome::Closed;
    _exit(once ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "Failed once when the disk filled, Closed afterwards";

  const OpenResult again = Open();
  ASSERT_NE(again.journal, nullptr);
  ASSERT_TRUE(again.offer.has_value());
  EXPECT_GE(again.offer->content.runs.size(), written.Runs().size());
  EXPECT_EQ(again.offer->content.runs.front().temperatureText, "300");
}

TEST_F(JournalTest, FilesArePrivateWhateverTheUmask) {
  const mode_t saved = umask(0);
  WriteWork(1, Noon);
  OpenResult opened = Open();
  umask(saved);
  for (const char* name : {"journal.db", "journal.db-wal", "journal.db-shm", "journal.lock"}) {
    struct stat status {};
    ASSERT_EQ(lstat((folder / name).c_str(), &status), 0) << name;
    EXPECT_EQ(status.st_mode & 07777, 0600u) << name;
  }
  EXPECT_EQ(opened.journal->Mode(), JournalMode::WriteAheadLog);
}

} // namespace
} // namespace kinetics::journal
