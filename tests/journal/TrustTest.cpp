// SPDX-License-Identifier: GPL-3.0-or-later
// The journal as a student who reads and changes their own file finds it:
// nothing in it tells what the lab work is for finding out, and nothing
// written into it by hand is believed.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "CaseName.h"
#include "CoreSession.h"
#include "JournalFixture.h"
#include "OnFile.h"
#include "experiment/Experiment.h"
#include "experiment/NumberText.h"
#include "journal/Files.h"

namespace kinetics::journal {
namespace {

constexpr std::int64_t Noon = 1'800'000'000;
constexpr std::int64_t Minute = 60;

class TrustTest : public ::testing::Test, protected CoreSession {
protected:
  TrustTest() : CoreSession(11) {}

  OpenResult Open(std::int64_t now = Noon) { return Journal::Open(folder.Path(), now); }
  std::string Journal() const { return folder / "journal.db"; }

  // A closed work of the session's log, as `write` makes it.
  template <class Steps> void WriteWork(std::int64_t at, Steps write) {
    OpenResult opened = Open(at);
    ASSERT_NE(opened.journal, nullptr);
    ASSERT_EQ(opened.journal->StartNew(at), WriteOutcome::Written);
    Writing writing(*opened.journal, session, at);
    write();
    ASSERT_TRUE(writing.outcomes.empty() || writing.Written());
  }

  // The numbers in every column of every table, texts read for the numbers
  // they hold with either separator.
  std::vector<double> NumbersInFile() const {
    std::vector<double> numbers;
    std::string tables = DumpOn(Journal(), "SELECT name FROM sqlite_schema WHERE type = 'table'");
    for (std::size_t end; (end = tables.find('\n')) != std::string::npos;
         tables.erase(0, end + 1)) {
      std::string rows = DumpOn(Journal(), "SELECT * FROM " + tables.substr(0, end));
      for (char& c : rows) {
        c = c == ',' ? '.' : c == '|' || c == '\n' ? ' ' : c;
      }
      for (const char* p = rows.c_str(); *p != '\0'; ++p) {
        char* end = nullptr;
        const double value = std::strtod(p, &end);
        if (end != p && std::isdigit(static_cast<unsigned char>(*p))) {
          numbers.push_back(value);
          p = end - 1;
        }
      }
    }
    return numbers;
  }

  TemporaryFolder folder;
};

bool SameToFourDigits(double a, double b) { return std::abs(a - b) <= 5e-4 * std::abs(b); }

TEST_F(TrustTest, TheFileHoldsNoDrawnOrderNoRateConstantAndNoActivationEnergy) {
  std::set<int> drawn;
  std::vector<double> constants;
  WriteWork(Noon, [&] {
    const auto run = [&](int catalyst, int order, const char* temperature) {
      Start(catalyst, order, temperature, {2027, 1, 15, 10, 0, 0});
      TakeReadings(3, 40);
      constants.push_back(state.rateConstant);
      constants.push_back(state.activationEnergy);
      Reset();
      return state.reactionOrder;
    };
    run(WithCatalyst, FirstOrder, "300");
    run(WithoutCatalyst, SecondOrder, "320");
    while (drawn.size() < 2) {
      drawn.insert(run(WithCatalyst, RandomOrder, "300"));
    }
    session.CheckRateConstant(3, SecondOrder, "0,5");
    session.CheckActivationEnergy(1, 2, "1e3");
  });

  for (const double number : NumbersInFile()) {
    for (const double constant : constants) {
      EXPECT_FALSE(SameToFourDigits(number, constant)) << number << " in the file";
    }
  }
  // Runs of either drawn order leave the same row.
  const std::string rows = DumpOn(Journal(), "SELECT DISTINCT start, temperature_text, catalyst, "
                                             "order_choice, ended FROM run WHERE order_choice = 2");
  EXPECT_EQ(rows, "2027-01-15 10:00:00|300|1|2|1\n");
}

// Runs whose readings cannot tell the orders apart come back without a drawn
// order, and the self-check of k does not take them.
TEST_F(TrustTest, ADrawnOrderTheReadingsDoNotTellComesBackUnknown) {
  WriteWork(Noon, [&] {
    Start(WithCatalyst, RandomOrder, "300");
    Record();
    Record(); // both at t = 0
    Reset();
    Start(WithCatalyst, RandomOrder, "0,5"); // k too small to show in the digits
    TakeReadings(2, 100);
    Reset();
    Start(WithCatalyst, RandomOrder, "300");
    TakeReadings(2, 100);
    Reset();
  });
  OpenResult opened = Open();
  ASSERT_TRUE(opened.offer.has_value());
  const std::vector<RunEntry>& runs = opened.offer->content.runs;
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].model.reactionOrder, 0);
  EXPECT_EQ(runs[1].model.reactionOrder, 0);
  EXPECT_EQ(runs[2].model.reactionOrder, log.Runs()[2].model.reactionOrder);
  EXPECT_EQ(runs[2].model.rateConstant, log.Runs()[2].model.rateConstant);
  session.RestoreLog(opened.offer->content);
  EXPECT_EQ(session.CheckRateConstant(1, FirstOrder, "1").outcome, CheckOutcome::NotCheckable);
  EXPECT_EQ(session.CheckActivationEnergy(1, 2, "1").outcome, CheckOutcome::Wrong)
      << "E asks for no order";
}

// The verdicts are the check's, whatever the file says: the fields that
// held them in the first version are gone, and an attempt added by hand is
// judged again.
TEST_F(TrustTest, AnAttemptAddedByHandIsJudgedAgain) {
  WriteWork(Noon, [&] {
    Start(WithCatalyst, FirstOrder, "300");
    TakeReadings(3, 40);
    Reset();
  });
  ExecuteOn(Journal(), "INSERT INTO check_attempt VALUES ((SELECT max(id) FROM work), 1, 0, 1, "
                       "0, 1, '1')");
  const OpenResult opened = Open();
  ASSERT_TRUE(opened.offer.has_value());
  ASSERT_EQ(opened.offer->content.checks.size(), 1u);
  EXPECT_FALSE(opened.offer->content.checks[0].correct);
  EXPECT_EQ(opened.offer->content.checks[0].attempt, 1);
}

// What a student could change by hand: each change makes the work one that
// this program could not have written.
struct ForgeryCase {
  const char* name;
  const char* sql; // on the work {W}, the newest
};

class Forged : public TrustTest, public ::testing::WithParamInterface<ForgeryCase> {};

std::string OnWork(std::string sql, std::int64_t work) {
  for (std::size_t at; (at = sql.find("{W}")) != std::string::npos;) {
    sql.replace(at, 3, std::to_string(work));
  }
  return sql;
}

// Every row of a work, as the file holds it.
std::string WorkRows(const std::string& file, std::int64_t work) {
  std::string rows;
  for (const char* sql :
       {"SELECT *, typeof(student) FROM work WHERE id = {W}", "SELECT * FROM run WHERE work = {W}",
        "SELECT *, typeof(seconds), typeof(concentration) FROM reading WHERE work = {W}",
        "SELECT * FROM check_attempt WHERE work = {W}"}) {
    rows += DumpOn(file, OnWork(sql, work)) + "--\n";
  }
  return rows;
}

TEST_P(Forged, TheWorkIsKeptApartAndTheRestOffered) {
  // An older work, of a copy still running while the newer one was written.
  CoreSession older(5);
  OpenResult copy = Open(Noon - 5 * Minute);
  ASSERT_EQ(copy.journal->StartNew(Noon - 5 * Minute), WriteOutcome::Written);
  {
    Writing writing(*copy.journal, older.session, Noon - 5 * Minute);
    older.Start(WithoutCatalyst, SecondOrder, "320");
    older.TakeReadings(2, 30);
    ASSERT_TRUE(writing.Written());
  }
  WriteWork(Noon, [&] {
    Start(WithCatalyst, FirstOrder, "300");
    TakeReadings(3, 40);
    Reset();
    session.CheckRateConstant(1, SecondOrder, "1");
  });
  copy.journal.reset();
  const std::int64_t work = CountOn(Journal(), "SELECT max(id) FROM work");
  ExecuteOn(Journal(), OnWork(GetParam().sql, work));
  const std::string forged = WorkRows(Journal(), work);

  OpenResult opened = Open(Noon + Minute);
  ASSERT_NE(opened.journal, nullptr);
  ASSERT_FALSE(opened.movedAsideTo.empty());
  EXPECT_EQ(WorkRows(opened.movedAsideTo, work), forged) << "kept as it was";
  EXPECT_EQ(CountOn(opened.movedAsideTo, "SELECT count(*) FROM work"), 1);
  EXPECT_EQ(CountOn(Journal(), OnWork("SELECT count(*) FROM run WHERE work = {W}", work)), 0);
  ASSERT_TRUE(opened.offer.has_value()) << "the older work is offered still";
  ExpectSameWork(opened.offer->content, older.log);
  opened.journal.reset();
  EXPECT_TRUE(Open(Noon + Minute).movedAsideTo.empty()) << "said once";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, Forged,
    ::testing::Values(
        ForgeryCase{"text_in_a_number",
                    "UPDATE reading SET seconds = 'сорок' WHERE work = {W} AND row = 2"},
        ForgeryCase{
            "seconds_below_zero",
            "UPDATE reading SET seconds = -5, time_text = '-5' WHERE work = {W} AND row = 1"},
        ForgeryCase{"infinite_concentration",
                    "UPDATE reading SET concentration = 9e999 WHERE work = {W} AND row = 2"},
        ForgeryCase{"concentration_off_its_law",
                    "UPDATE reading SET concentration = 0.5, concentration_text = "
                    "'5.00000000000E-01' WHERE work = {W} AND row = 3"},
        ForgeryCase{
            "time_going_back",
            "UPDATE reading SET seconds = 10, time_text = '10' WHERE work = {W} AND row = 3"},
        ForgeryCase{"time_text_not_its_seconds",
                    "UPDATE reading SET time_text = '41' WHERE work = {W} AND row = 2"},
        ForgeryCase{"row_left_out", "DELETE FROM reading WHERE work = {W} AND row = 2"},
        ForgeryCase{"readings_swapped", // each still on its law, but time goes back
                    "UPDATE reading SET row = 9 WHERE work = {W} AND row = 2; "
                    "UPDATE reading SET row = 2 WHERE work = {W} AND row = 3; "
                    "UPDATE reading SET row = 3 WHERE work = {W} AND row = 9"},
        ForgeryCase{"readings_without_their_run", "DELETE FROM run WHERE work = {W}"},
        ForgeryCase{"run_number_beyond_int", // 2^32 + 1 would be run 1 again if cut to an int
                    "UPDATE run SET number = 4294967297 WHERE work = {W}"},
        ForgeryCase{"order_seven", "UPDATE run SET order_choice = 7 WHERE work = {W}"},
        ForgeryCase{"order_the_readings_deny", "UPDATE run SET order_choice = 1 WHERE work = {W}"},
        ForgeryCase{"temperature_no_run_used",
                    "UPDATE run SET temperature_text = 'тепло' WHERE work = {W}"},
        ForgeryCase{"check_of_run_99",
                    "INSERT INTO check_attempt VALUES ({W}, 2, 0, 99, 0, 1, '1')"},
        ForgeryCase{"a_fourth_attempt",
                    "INSERT INTO check_attempt VALUES ({W}, 2, 0, 1, 0, 0, '1'), "
                    "({W}, 3, 0, 1, 0, 0, '2'), ({W}, 4, 0, 1, 0, 1, '3')"},
        ForgeryCase{"an_attempt_not_a_number",
                    "INSERT INTO check_attempt VALUES ({W}, 2, 0, 1, 0, 0, 'abc')"},
        ForgeryCase{"student_not_text", "UPDATE work SET student = X'4142' WHERE id = {W}"}),
    CaseName());

// The first version kept the model and the verdicts, which a student could
// change: converted once, they are gone, and the work is judged from its
// readings alone.
TEST_F(TrustTest, AFirstVersionJournalIsConvertedOnceAndItsModelDropped) {
  const double k = RateConstantAt(ActivationEnergyWithCatalyst, 300);
  std::string readings;
  for (const int t : {0, 30, 60}) {
    const double c = ConcentrationAt(1, k, t);
    readings += (readings.empty() ? "" : ", ") + std::string("(1, 1, ") +
                std::to_string(t / 30 + 1) + ", " + std::to_string(t) + ", " +
                FormatNumber(c, std::chars_format::scientific, 17) + ", '" + std::to_string(t) +
                "', '" + FormatConcentration(c) + "')";
  }
  WriteFile(Journal(), "");
  ExecuteOn(Journal(), R"sql(
    CREATE TABLE work (id INTEGER PRIMARY KEY AUTOINCREMENT, created INTEGER NOT NULL,
      changed INTEGER NOT NULL, archived INTEGER NOT NULL DEFAULT 0,
      student TEXT NOT NULL DEFAULT '');
    CREATE TABLE run (work INTEGER NOT NULL, number INTEGER NOT NULL, start TEXT NOT NULL,
      temperature_text TEXT NOT NULL, catalyst INTEGER NOT NULL, order_choice INTEGER NOT NULL,
      ended INTEGER NOT NULL, model_order INTEGER NOT NULL, rate_constant REAL NOT NULL,
      temperature REAL NOT NULL, activation_energy REAL NOT NULL,
      PRIMARY KEY (work, number)) WITHOUT ROWID;
    CREATE TABLE reading (work INTEGER NOT NULL, run INTEGER NOT NULL, row INTEGER NOT NULL,
      seconds INTEGER NOT NULL, concentration REAL NOT NULL, time_text TEXT NOT NULL,
      concentration_text TEXT NOT NULL, PRIMARY KEY (work, run, row)) WITHOUT ROWID;
    CREATE TABLE check_attempt (work INTEGER NOT NULL, position INTEGER NOT NULL,
      kind INTEGER NOT NULL, run INTEGER NOT NULL, second_run INTEGER NOT NULL,
      order_choice INTEGER NOT NULL, typed_text TEXT NOT NULL, correct INTEGER NOT NULL,
      attempt INTEGER NOT NULL, line TEXT NOT NULL, PRIMARY KEY (work, position)) WITHOUT ROWID;
    PRAGMA application_id = 1263424561;
    PRAGMA user_version = 1;
    INSERT INTO work VALUES (1, 1800000000, 1800000000, 0, 'Петров');
    -- the finding's forgery: order 2 and k = 1 over first-order readings
    INSERT INTO run VALUES (1, 1, '2027-01-15 10:00:00', '300', 1, 2, 1, 2, 1.0,
                            300.0123456789, 16000.0);
    INSERT INTO check_attempt VALUES (1, 1, 0, 1, 0, 1, '1', 1, 1, '');
    -- an archive of a few pages, which the conversion frees
    INSERT INTO work VALUES (2, 1700000000, 1700000000, 1, '');
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)
      INSERT INTO run SELECT 2, i, '2027-01-15 10:00:00', '300', 1, 2, 1, 2, 1.0,
                             300.0123456789, 16000.0 FROM n;
  )sql" + std::string("INSERT INTO reading VALUES ") +
                           readings);

  OpenResult opened = Open(Noon + Minute);
  ASSERT_TRUE(opened.offer.has_value());
  EXPECT_TRUE(opened.movedAsideTo.empty());
  const RunEntry& run = opened.offer->content.runs.at(0);
  EXPECT_EQ(run.model.reactionOrder, 1) << "the order the readings show";
  EXPECT_EQ(run.model.rateConstant, k);
  ASSERT_EQ(opened.offer->content.checks.size(), 1u);
  EXPECT_FALSE(opened.offer->content.checks[0].correct) << "second order, k = 1: wrong";
  opened.journal.reset();

  EXPECT_EQ(CountOn(Journal(), "PRAGMA user_version"), SchemaVersion);
  EXPECT_EQ(DumpOn(Journal(), "SELECT name FROM pragma_table_info('run')"),
            "work\nnumber\nstart\ntemperature_text\ncatalyst\norder_choice\nended\n");
  EXPECT_EQ(DumpOn(Journal(), "SELECT name FROM pragma_table_info('check_attempt')"),
            "work\nposition\nkind\nrun\nsecond_run\norder_choice\ntyped_text\n");
  // SQLite keeps a real number as its eight bytes, most significant first.
  const double kept = 300.0123456789;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &kept, sizeof bits);
  std::string bytes;
  for (int shift = 56; shift >= 0; shift -= 8) {
    bytes += static_cast<char>((bits >> shift) & 0xff);
  }
  EXPECT_EQ(ReadFile(Journal()).find(bytes), std::string::npos)
      << "the old values overwritten, not left in free pages";
}

TEST_F(TrustTest, ANewerVersionsJournalIsLeftAsItIs) {
  WriteWork(Noon, [&] {
    Start(WithCatalyst, FirstOrder, "300");
    TakeReadings(2, 40);
  });
  ExecuteOn(Journal(), "PRAGMA user_version = " + std::to_string(SchemaVersion + 1));
  const std::string before = ReadFile(Journal());

  const OpenResult opened = Open(Noon + Minute);
  EXPECT_EQ(opened.journal, nullptr);
  EXPECT_EQ(opened.fault, OpenFault::Newer);
  EXPECT_TRUE(opened.movedAsideTo.empty());
  EXPECT_EQ(ReadFile(Journal()), before);
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with("journal-broken")) << entry.path();
  }
}

// Copy A runs; copy B starts. Whatever B cannot read of the file, A's work
// stays where A writes it.
TEST_F(TrustTest, AJournalACopyIsWritingIsNeverMoved) {
  OpenResult first = Open(Noon);
  ASSERT_EQ(first.journal->StartNew(Noon), WriteOutcome::Written);
  Writing writing(*first.journal, session, Noon);
  Start(WithCatalyst, FirstOrder, "300");
  TakeReadings(2, 40);
  // Another work of the file with one bad row.
  ExecuteOn(Journal(), "INSERT INTO work (created, changed) VALUES (1800000000, 1800000000);"
                       "INSERT INTO run VALUES (last_insert_rowid(), 1, '2027-01-15 09:00:00', "
                       "'300', 1, 0, 1);"
                       "INSERT INTO reading VALUES (last_insert_rowid(), 1, 1, 0, 2.0, '0', "
                       "'2.00000000000E+00')");
  {
    const OpenResult second = Open(Noon + Minute);
    ASSERT_NE(second.journal, nullptr);
    EXPECT_FALSE(second.movedAsideTo.empty()) << "the bad work kept apart";
    EXPECT_FALSE(second.offer.has_value());
  }
  ExecuteOn(Journal(), "PRAGMA application_id = 7"); // now no file of this program's
  {
    const OpenResult third = Open(Noon + Minute);
    EXPECT_EQ(third.journal, nullptr);
    EXPECT_EQ(third.fault, OpenFault::InUse);
    EXPECT_TRUE(third.movedAsideTo.empty());
  }
  ExecuteOn(Journal(), "PRAGMA application_id = 1263424561");
  TickTo(120);
  Record();
  ASSERT_TRUE(writing.Written());
  first.journal.reset();
  const OpenResult later = Open(Noon + 2 * Minute);
  ASSERT_TRUE(later.offer.has_value());
  ExpectSameWork(later.offer->content, log);
}

TEST_F(TrustTest, AJournalHeldByAnotherConnectionIsLeftAlone) {
  WriteWork(Noon, [&] {
    Start(WithCatalyst, FirstOrder, "300");
    TakeReadings(2, 40);
  });
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(Journal().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  const OpenResult opened = Open(Noon + Minute);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(opened.journal, nullptr);
  EXPECT_EQ(opened.fault, OpenFault::InUse);
  EXPECT_TRUE(opened.movedAsideTo.empty());
  EXPECT_TRUE(Open(Noon + Minute).offer.has_value()) << "and the work is there";
}

// Another connection holds the write lock (a copy stopped mid-write, a
// database browser): the readings shown meanwhile wait, are tried again at
// each tick, and are on disk once it lets go, before the program is killed.
TEST_F(TrustTest, ReadingsHeldUpByAnotherConnectionAreWrittenOnceItLetsGo) {
  int toChild[2], fromChild[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(fromChild), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The program: says 'W' for each reading written, 'D' for one shown and
    // waiting, 'C' once the journal has caught up.
    OpenResult opened = Open();
    if (opened.journal == nullptr || opened.journal->StartNew(Noon) != WriteOutcome::Written) {
      _exit(2);
    }
    Writing writing(*opened.journal, session, Noon);
    Start(WithCatalyst, FirstOrder, "300");
    const auto take = [&] {
      TickTo(state.elapsedSeconds + 20);
      Record();
      const char told = writing.outcomes.back() == WriteOutcome::Written    ? 'W'
                        : writing.outcomes.back() == WriteOutcome::Deferred ? 'D'
                                                                            : 'F';
      return write(fromChild[1], &told, 1) == 1;
    };
    char go = 0;
    if (!take() || read(toChild[0], &go, 1) != 1 || !take() || !take() || !take()) {
      _exit(3);
    }
    while (opened.journal->Retry(Noon) == WriteOutcome::Deferred) {
      usleep(100'000); // a tick
    }
    const char caughtUp = 'C';
    if (write(fromChild[1], &caughtUp, 1) != 1) {
      _exit(4);
    }
    pause();
    _exit(0);
  }
  const auto heard = [&] {
    char told = 0;
    return read(fromChild[0], &told, 1) == 1 ? told : '?';
  };
  EXPECT_EQ(heard(), 'W');
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(Journal().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_EQ(write(toChild[1], "g", 1), 1);
  EXPECT_EQ(std::string({heard(), heard(), heard()}), "DDD") << "shown while held";
  usleep(300'000); // a few ticks tried in vain
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(heard(), 'C');
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  for (const int end : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) {
    close(end);
  }

  const OpenResult opened = Open(Noon + Minute);
  ASSERT_TRUE(opened.offer.has_value());
  ASSERT_EQ(opened.offer->content.runs.size(), 1u);
  EXPECT_EQ(opened.offer->content.runs[0].readings.size(), 4u);
}

// The rollback journal holds the last commit while it is hot, the write-ahead
// log the commits not yet in the file; the shared memory is only an index.
TEST(MoveAside, TakesTheLogsAlongAndDropsTheIndex) {
  const TemporaryFolder folder;
  for (const char* suffix : {"", "-wal", "-journal", "-shm"}) {
    WriteFile(folder / ("journal.db" + std::string(suffix)), std::string("bytes") + suffix);
  }
  const std::string target = MoveAside(folder.Path(), Noon);
  ASSERT_FALSE(target.empty());
  for (const char* suffix : {"", "-wal", "-journal"}) {
    EXPECT_EQ(ReadFile(target + suffix), std::string("bytes") + suffix) << suffix;
    EXPECT_FALSE(std::filesystem::exists(folder / ("journal.db" + std::string(suffix))));
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "journal.db-shm"));
  EXPECT_FALSE(std::filesystem::exists(target + "-shm"));
}

} // namespace
} // namespace kinetics::journal
