// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/Journal.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
#include "OnFile.h"
#include "experiment/NumberText.h"

namespace kinetics::journal {
namespace {

// The time is handed to the journal as an argument, so the tests let hours pass by adding to this
// number and never wait.
constexpr std::int64_t Noon = 1'800'000'000; // a moment in 2027, seconds since the epoch
constexpr std::int64_t Minute = 60;

// Gives each test an empty state folder and a session whose log is the expected result. The usual
// path is to open a journal, start or continue a work, attach a Writing, change the session, close
// the journal, open it again and compare the offer with the log.
class JournalTest : public ::testing::Test, protected CoreSession {
protected:
  JournalTest() : CoreSession(11) {}

  // Every call opens the same folder. With the earlier journal closed it stands for the next start
  // of the program; with that journal still open it stands for a second copy running beside the
  // first.
  OpenResult Open(std::int64_t now = Noon) { return Journal::Open(folder.Path(), now); }

  // A journal of one work: `readings` readings of one run, closed.
  void WriteWork(int readings, std::int64_t at, std::string_view temperature = "300") {
    // The journal lives only as long as this function, so the work is no longer held when the next
    // Open looks for one to offer. StartNew also archives a work that this Open was offered, so
    // calling WriteWork repeatedly fills the archive.
    OpenResult opened = Open(at);
    ASSERT_NE(opened.journal, nullptr);
    ASSERT_EQ(opened.journal->StartNew(at), WriteOutcome::Written);
    // A session of its own keeps the fixture's session and log untouched, so a test can restore
    // the written work into them afterwards.
    CoreSession session(3);
    Writing writing(*opened.journal, session.session, at);
    session.Start(WithCatalyst, FirstOrder, temperature);
    session.TakeReadings(readings, 10);
    // The outcomes are checked only when readings were asked for. A failure here returns from
    // WriteWork alone, and the test that called it goes on.
    ASSERT_TRUE(readings == 0 || writing.Written());
  }

  // Destroyed after the locals of the test body, so journals opened there are closed before the
  // folder is removed.
  TemporaryFolder folder;
};

TEST_F(JournalTest, GivesBackEveryKindOfEntryAsItWasWritten) {
  OpenResult first = Open();
  ASSERT_NE(first.journal, nullptr);
  EXPECT_FALSE(first.offer.has_value()) << "nothing to offer in a new journal";
  EXPECT_TRUE(first.movedAsideTo.empty());
  ASSERT_EQ(first.journal->StartNew(Noon), WriteOutcome::Written);
  Writing writing(*first.journal, session, Noon);

  // The decimal comma is deliberate: the temperature must come back as the text that was typed,
  // not only as the number read from it.
  Start(WithCatalyst, FirstOrder, "300,5", {2026, 3, 9, 10, 15, 7});
  Record();
  Record();                               // two readings within one tick share their second
  // The two readings above are rows 0 and 1, so the loop starts at 2 and its first readings fall
  // at seconds 43 and 63.
  for (int i = 2; i < ReadingRows; ++i) { // the fifth ends the run
    TickTo(20 * i + 3);
    Record();
  }
  Start(WithoutCatalyst, RandomOrder, "", {2026, 3, 9, 10, 31, 0}); // at the fallback
  TakeReadings(2, 30);
  Reset();
  Start(WithoutCatalyst, SecondOrder, "340", {2026, 3, 9, 10, 40, 0});
  TakeReadings(3, 30);
  Close();
  // Right and wrong, spent and refused: only what the check kept is written.
  const double k = log.Runs()[0].model.rateConstant;
  // The claimed value is made from the run's own constant, rounded to six significant digits, so
  // that one check is sure to be a right one. Checks name runs from 1, while Runs() is indexed
  // from 0.
  session.CheckRateConstant(1, FirstOrder, FormatNumber(k, std::chars_format::general, 6));
  session.CheckRateConstant(2, SecondOrder, "0,0011");
  session.CheckRateConstant(2, FirstOrder, "э");
  session.CheckActivationEnergy(2, 3, "2e4");
  session.CheckActivationEnergy(3, 2, "1.6e4");
  session.SetStudent("Ёлкина А. \"Б\" 'В', гр. 11-2");
  Start(WithCatalyst, SecondOrder, "1e3", {2026, 3, 9, 23, 59, 59});
  TakeReadings(3, 7);
  ASSERT_TRUE(writing.Written());
  // Five checks were asked for and four are in the log: the refused one leaves no entry, and so
  // the journal must not give one back.
  ASSERT_EQ(log.Checks().size(), 4u);
  ASSERT_TRUE(log.Checks()[0].correct);
  // From here on nothing may change the session, because the Writing still refers to the journal
  // just destroyed. Its own destructor touches only the session.
  first.journal.reset(); // still going when the program ends

  const OpenResult second = Open(Noon + Minute);
  ASSERT_TRUE(second.offer.has_value());
  EXPECT_EQ(second.offer->runCount, 4);
  // The time offered as the beginning is the start of the first run, not the Noon given to
  // StartNew.
  EXPECT_EQ(FormatClockTime(second.offer->begun), "10:15:07");
  ExpectSameWork(second.offer->content, log);
  EXPECT_FALSE(second.offer->content.runs.back().ended);
}

TEST_F(JournalTest, ContinuesAnOfferedWorkAndDeclinedWorksAreNotOfferedAgain) {
  WriteWork(2, Noon);
  {
    // The inner blocks close each journal before the next Open, as the program's end would; a work
    // still held by an open journal would not be offered.
    OpenResult opened = Open(Noon + Minute);
    ASSERT_TRUE(opened.offer.has_value());
    // First the restore, then Continue, and only then the listener: this way what the restore puts
    // into the log is not heard as new changes and written a second time.
    session.RestoreLog(opened.offer->content);
    ASSERT_EQ(opened.journal->Continue(Noon + Minute), WriteOutcome::Written);
    Writing writing(*opened.journal, session, Noon + 2 * Minute);
    Start(WithoutCatalyst, SecondOrder, "350");
    TakeReadings(1, 10);
    ASSERT_TRUE(writing.Written());
  }
  {
    const OpenResult opened = Open(Noon + 3 * Minute);
    ASSERT_TRUE(opened.offer.has_value()) << "continued, it is offered again";
    ExpectSameWork(opened.offer->content, log);
    EXPECT_TRUE(opened.offer->content.runs.front().ended) << "ended as it was restored";
    // Starting a new work is how the offered one is declined.
    ASSERT_EQ(opened.journal->StartNew(Noon + 3 * Minute), WriteOutcome::Written);
  }
  // The work begun by the StartNew above has no reading, so it is not offered either. An empty
  // offer therefore shows that the declined work is out of the running too.
  EXPECT_FALSE(Open(Noon + 4 * Minute).offer.has_value()) << "declined, it is archived";
}

// A run is written before its first reading: a work cut off between the two
// comes back without it, and the next run takes its number.
TEST_F(JournalTest, ContinuesAWorkCutOffBeforeARunsFirstReading) {
  WriteWork(2, Noon);
  // Puts in run 2 of the newest work with no reading beside it, the state a program leaves when it
  // stops between the two writes.
  ExecuteOn(folder / "journal.db",
            "INSERT INTO run VALUES ((SELECT max(id) FROM work), 2, '2026-03-09 10:00:00', "
            "'310', 1, 1, 0)");
  OpenResult opened = Open(Noon);
  ASSERT_TRUE(opened.offer.has_value());
  EXPECT_TRUE(opened.movedAsideTo.empty());
  // Only run 1 is counted: the inserted run has no reading and is left out, without the journal
  // being taken for a broken one.
  ASSERT_EQ(opened.offer->runCount, 1);
  session.RestoreLog(opened.offer->content);
  ASSERT_EQ(opened.journal->Continue(Noon), WriteOutcome::Written);
  {
    Writing writing(*opened.journal, session, Noon);
    // This run is number 2 again, the number of the row inserted above, and its writes must
    // succeed all the same.
    Start(WithoutCatalyst, SecondOrder, "350");
    TakeReadings(2, 10);
    ASSERT_TRUE(writing.Written());
  }
  opened.journal.reset();
  ExpectSameWork(Open(Noon).offer.value().content, log);
}

// One row of the table below: how old the work is, how many readings it holds and whether it must
// be offered.
struct AgeCase {
  const char* name;
  std::int64_t age; // seconds since the work's last change
  int readings;
  bool offered;
};

class OfferedWithin : public JournalTest, public ::testing::WithParamInterface<AgeCase> {};

TEST_P(OfferedWithin, FourHoursOfTheLastChange) {
  WriteWork(GetParam().readings, Noon);
  // The journal of this unnamed result is closed at the end of the statement with the offer
  // neither taken up nor declined. The second Open thus shows that merely looking changes nothing:
  // an offered work is offered again.
  EXPECT_EQ(Open(Noon + GetParam().age).offer.has_value(), GetParam().offered);
  // Whatever was not offered is not offered later either.
  EXPECT_EQ(Open(Noon + GetParam().age).offer.has_value(), GetParam().offered);
}

// The limit itself is outside: an age of OfferSeconds - 1 is offered and OfferSeconds is not. A
// clock set back gives a negative age, which counts as recent, and a work without readings is not
// offered even at age 0.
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
    // The temperature serves as a label: work i carries 300 + i, so the runs left in the file tell
    // which works were kept.
    WriteWork(1, Noon + i * Minute, std::to_string(300 + i));
  }
  // Each WriteWork archived the work before it, so the last one is still open until this StartNew.
  // With it all the works have been archived at some time, five more than are kept, and the labels
  // 300 to 304 must be gone.
  ASSERT_NE(Open(Noon + works * Minute).journal->StartNew(Noon + works * Minute),
            WriteOutcome::Failed);
  const std::string journal = folder / "journal.db";
  EXPECT_EQ(CountOn(journal, "SELECT count(*) FROM work WHERE archived = 1"), ArchivedWorks);
  EXPECT_EQ(CountOn(journal, "SELECT count(*) FROM run"), ArchivedWorks);
  // The oldest five went, the newest stayed.
  EXPECT_EQ(CountOn(journal, "SELECT min(CAST(temperature_text AS INTEGER)) FROM run"), 305);
  // Rows of a trimmed work must go with it; a reading that names no existing work would stay in
  // the file for good.
  EXPECT_EQ(CountOn(journal, "SELECT count(*) FROM reading WHERE work NOT IN "
                             "(SELECT id FROM work)"),
            0);
}

// An open with nothing done after it: what it tidied is in the file all the same.
TEST_F(JournalTest, TheCleanUpOfAnOpenIsSaved) {
  // One work more than the archive holds: the first ArchivedWorks of them are archived and the
  // last is not, since no start has followed it.
  for (int i = 0; i <= ArchivedWorks; ++i) { // each start archives the work before it
    WriteWork(1, Noon + i * Minute, std::to_string(300 + i));
  }
  const std::string journal = folder / "journal.db";
  // A work with no run, as a program leaves that was closed right after its start. It is written
  // past the journal, because a StartNew would also have archived the last work.
  ExecuteOn(journal, "INSERT INTO work (created, changed) VALUES (" + std::to_string(Noon) + ", " +
                         std::to_string(Noon) + ")");
  ASSERT_EQ(CountOn(journal, "SELECT count(*) FROM work WHERE archived = 0"), 2);
  ASSERT_EQ(CountOn(journal, "SELECT count(*) FROM work WHERE archived = 1"), ArchivedWorks);

  // The last work four hours old, the empty one older still.
  EXPECT_FALSE(Open(Noon + ArchivedWorks * Minute + OfferSeconds).offer.has_value());
  EXPECT_EQ(CountOn(journal, "SELECT count(*) FROM work WHERE archived = 0"), 0)
      << "the empty work deleted, the old one archived";
  EXPECT_EQ(CountOn(journal, "SELECT count(*) FROM work WHERE archived = 1"), ArchivedWorks);
  // Archiving the last work makes one too many, so the oldest, labelled 300, is dropped and 301
  // becomes the lowest.
  EXPECT_EQ(CountOn(journal, "SELECT min(CAST(temperature_text AS INTEGER)) FROM run"), 301)
      << "the oldest archived work trimmed";
}

// Both copies run in this one process. That works because the journal's locks are taken with
// F_OFD_SETLK and belong to the open file description: two opens conflict here just as two
// processes would, which ordinary fcntl locks of one process do not.
TEST_F(JournalTest, TwoCopiesKeepTheirWorksApart) {
  OpenResult first = Open(Noon);
  ASSERT_EQ(first.journal->StartNew(Noon), WriteOutcome::Written);
  CoreSession one(1), two(2);
  Writing writingOne(*first.journal, one.session, Noon);
  one.Start(WithCatalyst, FirstOrder, "301");
  one.TakeReadings(2, 10);
  ASSERT_TRUE(writingOne.Written());

  OpenResult second = Open(Noon + Minute);
  EXPECT_FALSE(second.offer.has_value()) << "the first copy's work is not offered while it runs";
  ASSERT_EQ(second.journal->StartNew(Noon + Minute), WriteOutcome::Written);
  Writing writingTwo(*second.journal, two.session, Noon + Minute);
  two.Start(WithoutCatalyst, SecondOrder, "302");
  two.TakeReadings(3, 10);
  ASSERT_TRUE(writingTwo.Written());
  // Moves the first work's last change to minute 2, past the second work's minute 1. The order of
  // the offers below depends on this, not on which work was begun first.
  writingOne.now = Noon + 2 * Minute;
  one.TakeReadings(3, 10);
  ASSERT_TRUE(writingOne.Written());
  // Closing both journals lets go of both works. The two Writings outlive them, so the sessions
  // must not change after this.
  first.journal.reset();
  second.journal.reset();

  // Each is offered on its own, the last changed first.
  OpenResult third = Open(Noon + 3 * Minute);
  ASSERT_TRUE(third.offer.has_value());
  ExpectSameWork(third.offer->content, one.log);
  // The third journal is still open and holds the first work, so the next most recent one, the
  // second copy's, is offered instead.
  OpenResult fourth = Open(Noon + 3 * Minute);
  ASSERT_TRUE(fourth.offer.has_value()) << "the third copy holds the first work";
  ExpectSameWork(fourth.offer->content, two.log);
}

// A journal that is not this program's, or not whole, is kept aside for
// whoever wants to look at it, and a new one begins.
struct BrokenCase {
  const char* name;
  // Gets the path of a closed journal with eight works in it and damages or replaces the file. A
  // plain function pointer is enough because the lambdas capture nothing.
  void (*spoil)(const std::string& journal);
};

class BrokenJournal : public JournalTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenJournal, IsMovedAsideAndANewOneBegins) {
  for (int i = 0; i < 8; ++i) { // a few pages, so that a cut loses some
    // The temperature text of 500 characters makes the file grow: eight works hold 4000 characters
    // in these texts alone.
    WriteWork(3, Noon + i, std::string(500, '3'));
  }
  const std::string journal = folder / "journal.db";
  GetParam().spoil(journal);
  // Read after the damage, to compare byte for byte with the file that is set aside.
  const std::string spoilt = ReadFile(journal);

  OpenResult opened = Open(Noon + Minute);
  ASSERT_NE(opened.journal, nullptr) << "the work goes on in a new journal";
  EXPECT_FALSE(opened.offer.has_value());
  // The expected name is built from the time given to Open, as a date in the local time zone, so
  // the test does not depend on the day it runs or on the machine's zone.
  std::tm local{};
  const std::time_t now = Noon + Minute;
  localtime_r(&now, &local);
  char date[16];
  std::strftime(date, sizeof date, "%Y-%m-%d", &local);
  EXPECT_EQ(opened.movedAsideTo, folder / ("journal-broken-" + std::string(date) + ".db"));
  EXPECT_EQ(ReadFile(opened.movedAsideTo), spoilt) << "kept as it was";

  ASSERT_EQ(opened.journal->StartNew(Noon + Minute), WriteOutcome::Written);
  {
    Writing writing(*opened.journal, session, Noon + Minute);
    Start(WithCatalyst, FirstOrder, "300");
    TakeReadings(1, 10);
    ASSERT_TRUE(writing.Written());
  }
  opened.journal.reset();
  // The new journal must be an ordinary one: the next start finds nothing to set aside and offers
  // the work written into it.
  const OpenResult again = Open(Noon + Minute);
  EXPECT_TRUE(again.movedAsideTo.empty()) << "said once";
  ASSERT_TRUE(again.offer.has_value());
  ExpectSameWork(again.offer->content, log);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenJournal,
    ::testing::Values(BrokenCase{"truncated",
                                 [](const std::string& journal) {
                                   // Brings the pages still in the write-ahead log into the main
                                   // file and empties the log. Otherwise SQLite could read whole
                                   // pages from the log and the damage to the main file would not
                                   // show.
                                   ExecuteOn(journal, "PRAGMA wal_checkpoint(TRUNCATE)");
                                   std::filesystem::resize_file(
                                       journal, std::filesystem::file_size(journal) / 2);
                                 }},
                      BrokenCase{"random_bytes",
                                 [](const std::string& journal) {
                                   // A fixed seed gives the same bytes on every run, so a failure
                                   // can be repeated.
                                   std::mt19937 random(23);
                                   std::string bytes(8192, '\0');
                                   for (char& byte : bytes) {
                                     byte = static_cast<char>(random());
                                   }
                                   // A log left from the old journal must not be read together
                                   // with the new bytes. Removing a file that is not there is no
                                   // error.
                                   std::filesystem::remove(journal + "-wal");
                                   WriteFile(journal, bytes);
                                 }},
                      BrokenCase{"another_programs_file",
                                 [](const std::string& journal) {
                                   std::filesystem::remove(journal);
                                   std::filesystem::remove(journal + "-wal");
                                   // SQLite takes an empty file for an empty database, so the
                                   // statements below make a whole and readable one with a table
                                   // foreign to the journal. Looking for damage alone would not
                                   // reject it.
                                   WriteFile(journal, "");
                                   ExecuteOn(journal,
                                             "CREATE TABLE notes (text TEXT);"
                                             "INSERT INTO notes VALUES ('a shopping list')");
                                 }},
                      BrokenCase{"damaged_page",
                                 [](const std::string& journal) {
                                   ExecuteOn(journal, "PRAGMA wal_checkpoint(TRUNCATE)");
                                   std::string bytes = ReadFile(journal);
                                   // Overwrites 184 bytes, from offset 4112 up to 4295. The first
                                   // 4096 bytes, with SQLite's file header, stay as they were, so
                                   // the file still looks like a database when only its beginning
                                   // is read.
                                   for (std::size_t i = 4096 + 16; i < 4096 + 200; ++i) {
                                     bytes[i] = '\x7f';
                                   }
                                   WriteFile(journal, bytes);
                                 }}),
    CaseName());

TEST_F(JournalTest, ABrokenJournalOfTheSameDayIsKeptBesideTheFirst) {
  WriteFile(folder / "journal.db", "not a journal at all, and long enough to be read as one");
  const std::string first = Open().movedAsideTo;
  // Writes over the new journal that the first Open left in place. The dated name is already taken
  // by then, so the second file must get a suffix and not replace the first.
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
  // The path is blocked before the first Open, while the folder is still empty, so the journal
  // meets the obstacle where it would create its file.
  GetParam().block(folder / GetParam().file);
  const OpenResult opened = Open();
  EXPECT_EQ(opened.journal, nullptr);
  // A file that cannot be opened is not a broken journal, so nothing is renamed.
  EXPECT_TRUE(opened.movedAsideTo.empty());
}

void MakeFolder(const std::string& path) { std::filesystem::create_directory(path); }
void MakeDanglingLink(const std::string& path) {
  // The target comes first and the link second, and the target does not exist. An ordinary open
  // that may create files would follow the link and make the target, so this case passes only if
  // the lock file is not created through a link.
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
  // One row of the table below: the errno that the lock call gives and whether the work must still
  // be offered.
  const char* name;
  int error;
  bool offered;
};

class LockFailing : public JournalTest, public ::testing::WithParamInterface<LockErrorCase> {};

TEST_P(LockFailing, HoldsBackAWorkOnlyForAnotherCopy) {
  WriteWork(2, Noon);
  // Set up only after WriteWork, so that the work is written with working locks and just the Open
  // under test meets the error. It must stay alive through that call, since its destructor brings
  // the real locks back.
  const FailingLocks failing(GetParam().error);
  const OpenResult opened = Open(Noon + Minute);
  ASSERT_NE(opened.journal, nullptr);
  EXPECT_EQ(opened.offer.has_value(), GetParam().offered);
}

// EAGAIN and EACCES are the two errors fcntl may give for a lock held by someone else, so only
// these hold the work back. With the others nobody is known to hold it, and refusing would keep
// the student from work that is there.
INSTANTIATE_TEST_SUITE_P(Errors, LockFailing,
                         ::testing::Values(LockErrorCase{"bad_descriptor", EBADF, true},
                                           LockErrorCase{"no_locks", ENOLCK, true},
                                           LockErrorCase{"invalid", EINVAL, true},
                                           LockErrorCase{"held_again", EAGAIN, false},
                                           LockErrorCase{"held_access", EACCES, false}),
                         CaseName());

TEST(Connection, ClosesOnceHoweverOftenItIsClosed) {
  const TemporaryFolder folder;
  // Leaves an empty file behind, which SQLite opens as an empty database.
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
  WriteWork(1, Noon);

  // A child process with a file size limit: writing past it fails as a full
  // disk does, with no mount and no root.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child leaves only through _exit, which runs no destructors: a normal return would delete
  // the folder the parent still needs and carry on with the other tests in a second process. Its
  // result travels in the exit status: 0 as expected, 1 for wrong outcomes, 2 for no offer.
  if (child == 0) {
    // Opened after the fork, because an SQLite connection must not be carried across one.
    // WriteWork had already closed the parent's.
    OpenResult reopened = Open();
    if (!reopened.offer) {
      _exit(2);
    }
    session.RestoreLog(reopened.offer->content);
    reopened.journal->Continue(Noon);
    Writing writing(*reopened.journal, session, Noon);
    // By default this signal ends the process at the first write past the limit. Ignored, it lets
    // the write fail with an error that the journal can report.
    signal(SIGXFSZ, SIG_IGN);
    // 65536 bytes for each file, not for all of them together. The limit is set after Continue, so
    // that the failure falls among the changes written below.
    const rlimit limit{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    const auto writes = [&] {
      return writing.outcomes.empty() || writing.outcomes.back() == WriteOutcome::Written;
    };
    // Stops after the round in which a write first fails; the 2000 only bounds the loop if none
    // does.
    for (int run = 0; run < 2000 && writes(); ++run) {
      Start(WithoutCatalyst, SecondOrder, "350");
      TakeReadings(1, 10);
      // The long name fills the file quickly. Its letter differs from round to round, a then b and
      // so on, so that each call really changes the student.
      session.SetStudent(std::string(2000, static_cast<char>('a' + run % 26)));
    }
    // If the failure came with the last change of a round, nothing has followed it yet. This one
    // more change makes sure that there is an outcome after Failed to look at.
    session.SetStudent("");
    // Written, Written, ..., Failed, Closed, ...
    const std::vector<WriteOutcome>& outcomes = writing.outcomes;
    const auto failed = std::find(outcomes.begin(), outcomes.end(), WriteOutcome::Failed);
    // The order of the conditions matters: failed + 1 may be formed only once a Failed has been
    // found. The last condition asks for at least one Closed, since all_of is also true for an
    // empty range.
    const bool once =
        failed != outcomes.end() &&
        std::all_of(outcomes.begin(), failed,
                    [](WriteOutcome outcome) { return outcome == WriteOutcome::Written; }) &&
        std::all_of(failed + 1, outcomes.end(),
                    [](WriteOutcome outcome) { return outcome == WriteOutcome::Closed; }) &&
        failed + 1 != outcomes.end();
    _exit(once ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // WIFEXITED is false for a child ended by a signal, so a crash is not mistaken for a good exit
  // status.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "Failed once when the disk filled, Closed afterwards";

  const OpenResult again = Open();
  ASSERT_NE(again.journal, nullptr);
  ASSERT_TRUE(again.offer.has_value());
  // The restored run and at least one written by the child before the limit was reached.
  EXPECT_GE(again.offer->content.runs.size(), 2u);
  EXPECT_EQ(again.offer->content.runs.front().temperatureText, "300");
}

TEST_F(JournalTest, FilesArePrivateWhateverTheUmask) {
  // With a umask of 0 the system takes no permission bits away, so the files show exactly the
  // modes they were created with.
  const mode_t saved = umask(0);
  WriteWork(1, Noon);
  // Kept open through the checks, because SQLite deletes the -wal and -shm files when the last
  // connection closes.
  OpenResult opened = Open();
  // The umask belongs to the whole process, so it is put back before the assertions, which may
  // leave the test early.
  umask(saved);
  for (const char* name : {"journal.db", "journal.db-wal", "journal.db-shm", "journal.lock"}) {
    struct stat status {};
    ASSERT_EQ(lstat((folder / name).c_str(), &status), 0) << name;
    // The mask takes in the set-user-ID, set-group-ID and sticky bits as well, so none of them may
    // be set either.
    EXPECT_EQ(status.st_mode & 07777, 0600u) << name;
  }
  EXPECT_EQ(opened.journal->Mode(), JournalMode::WriteAheadLog);
}

} // namespace
} // namespace kinetics::journal
