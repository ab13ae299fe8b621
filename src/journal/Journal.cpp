// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/Journal.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <utility>

#include "experiment/ClockText.h"
#include "journal/FileSystem.h"

namespace kinetics::journal {

namespace {

// "KNT1" in the file's application_id: tells this program's journal from any
// other SQLite file.
constexpr std::int64_t ApplicationId = 0x4B4E5431;
// Two copies write for a millisecond or two; waiting longer than this would
// hold up the window, so the change waits for the next one instead.
constexpr int BusyMilliseconds = 50;

// AUTOINCREMENT keeps the id of a deleted work from being given out again. No foreign keys tie the
// tables together, so ClearWork() has to delete the dependent rows itself. The composite keys
// begin with the work, which stores its rows together and in the order ReadWork() wants them.
constexpr const char* Schema = R"sql(
CREATE TABLE work (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  created INTEGER NOT NULL,
  changed INTEGER NOT NULL,
  archived INTEGER NOT NULL DEFAULT 0,
  student TEXT NOT NULL DEFAULT '');
CREATE TABLE run (
  work INTEGER NOT NULL,
  number INTEGER NOT NULL,
  start TEXT NOT NULL,
  temperature_text TEXT NOT NULL,
  catalyst INTEGER NOT NULL,
  order_choice INTEGER NOT NULL,
  ended INTEGER NOT NULL,
  model_order INTEGER NOT NULL,
  rate_constant REAL NOT NULL,
  temperature REAL NOT NULL,
  activation_energy REAL NOT NULL,
  PRIMARY KEY (work, number)) WITHOUT ROWID;
CREATE TABLE reading (
  work INTEGER NOT NULL,
  run INTEGER NOT NULL,
  row INTEGER NOT NULL,
  seconds INTEGER NOT NULL,
  concentration REAL NOT NULL,
  time_text TEXT NOT NULL,
  concentration_text TEXT NOT NULL,
  PRIMARY KEY (work, run, row)) WITHOUT ROWID;
CREATE TABLE check_attempt (
  work INTEGER NOT NULL,
  position INTEGER NOT NULL,
  kind INTEGER NOT NULL,
  run INTEGER NOT NULL,
  second_run INTEGER NOT NULL,
  order_choice INTEGER NOT NULL,
  typed_text TEXT NOT NULL,
  correct INTEGER NOT NULL,
  attempt INTEGER NOT NULL,
  -- the attempt in Russian words until 1.1.0; the windows word it now, and
  -- a journal of 1.1.0 still opens
  line TEXT NOT NULL,
  PRIMARY KEY (work, position)) WITHOUT ROWID;
)sql";

// These codes blame the content of the file, and Open() answers them by moving it aside. Any other
// code, such as a full disk or a busy file, leaves the file where it is.
bool IsUnreadable(int code) {
  return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_FORMAT ||
         code == SQLITE_MISMATCH;
}

// Damage that only this program can see is thrown as if SQLite had found it, so OpenFile() handles
// both in one catch.
[[noreturn]] void Unreadable() { throw SqlError{SQLITE_CORRUPT}; }

// The choices are kept as the values of their enums.
Catalyst StoredCatalyst(int value) {
  // NotChosen is refused as damage: a stored run must have a catalyst.
  const Catalyst catalyst = CatalystOf(value);
  if (catalyst == Catalyst::NotChosen) {
    Unreadable();
  }
  return catalyst;
}

// The value must survive the round trip through OrderOf(); one that it maps to a different number
// is damage.
Order StoredOrder(int value) {
  if (value != static_cast<int>(OrderOf(value))) {
    Unreadable();
  }
  return OrderOf(value);
}

// The format that ParseTime() reads back; change the two together.
std::string TimeText(const WallClockTime& time) {
  return FormatIsoDate(time) + " " + FormatClockTime(time);
}

// Exactly six conversions must succeed. The trailing %c catches text behind the seconds, which
// makes it seven; a missing seconds field makes it five.
WallClockTime ParseTime(const std::string& text) {
  WallClockTime time;
  char end = 0;
  if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &time.year, &time.month, &time.day,
                  &time.hour, &time.minute, &time.second, &end) != 6) {
    Unreadable();
  }
  return time;
}

// lstat() does not follow links, so a dangling symbolic link also counts as a name in use.
bool Exists(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0;
}

// The journal file, made 0600 before SQLite opens it; SQLite gives its
// -wal and -shm files the same mode.
bool MakePrivateFile(const std::string& path) {
  // O_NOFOLLOW makes a symbolic link in the journal's place fail instead of opening its target.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    return false;
  }
  struct stat status {};
  // Checked on the descriptor, so it is the opened file that is judged. An existing file, say with
  // mode 0644, is narrowed by fchmod(), and so is any whose new mode the umask changed. Anything
  // but a regular file is refused.
  const bool made = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                    ((status.st_mode & 07777) == 0600 || fchmod(fd, 0600) == 0);
  // This has to come before SQLite opens the file: closing any descriptor of a file drops the
  // POSIX locks the process holds on it.
  close(fd);
  return made;
}

// Moves the journal and its write-ahead log to journal-broken-<date>.db (then
// -2, -3, ... on the same day) and drops the shared-memory index. Answers the
// new path, or empty when the folder would not take it.
std::string MoveAside(const std::string& folder, std::int64_t now) {
  const std::time_t time = static_cast<std::time_t>(now);
  std::tm local{};
  localtime_r(&time, &local);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%d", &local);
  const std::string stem = folder + "/journal-broken-" + date;
  std::string target = stem + ".db";
  // Both names must be free, because the log is renamed along with the database and rename() would
  // replace an existing file.
  for (int copy = 2; Exists(target) || Exists(target + "-wal"); ++copy) {
    target = stem + "-" + std::to_string(copy) + ".db";
  }
  const std::string journal = folder + "/journal.db";
  // The database goes first; if that fails, nothing has been touched yet.
  if (std::rename(journal.c_str(), target.c_str()) != 0) {
    return {};
  }
  // SQLite looks for the log under the database's name plus -wal, so it has to follow the new name
  // to stay usable. There may be no log, hence the ignored result.
  std::rename((journal + "-wal").c_str(), (target + "-wal").c_str());
  std::remove((journal + "-shm").c_str());
  // A rollback journal left under the old name could be played back into the new journal.db.
  std::remove((journal + "-journal").c_str());
  return target;
}

// A transaction that rolls back unless committed, so that a throw leaves the
// file as it was.
class Transaction {
public:
  // IMMEDIATE takes the write lock at once, so a busy file shows here and not halfway, and what is
  // read inside cannot be changed by another copy before the commit.
  explicit Transaction(Connection& db) : m_db(db) { m_db.Execute("BEGIN IMMEDIATE"); }
  ~Transaction() {
    if (!m_committed) {
      // Calls SQLite directly and ignores the result, because a throw from a destructor during
      // unwinding would end the program.
      sqlite3_exec(m_db.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit() {
    m_db.Execute("COMMIT");
    // Set only after COMMIT went through; if that throws, the destructor still rolls back.
    m_committed = true;
  }

private:
  Connection& m_db;
  bool m_committed = false;
};

} // namespace

// Sums up a log by its count of readings and ended flag per run, its count of checks and the
// student. Record() compares such summaries to see whether there is anything to write, without
// reading the file.
Journal::Written Journal::WrittenOf(const std::vector<RunEntry>& runs, std::size_t checks,
                                    const std::string& student) {
  Written written{{}, checks, student};
  for (const RunEntry& run : runs) {
    written.runs.push_back({run.readings.size(), run.ended});
  }
  return written;
}

Journal::Journal(std::string folder, bool network)
    : m_folder(std::move(folder)),
      m_mode(network ? JournalMode::RollbackJournal : JournalMode::WriteAheadLog) {}

Journal::~Journal() = default;

// Answers a journal only when it is ready for writing. An unreadable file is moved aside and a new
// one tried once; if that fails too, the result has no journal but still tells where the old file
// went. When statfs() fails, the file system is taken for a local one.
OpenResult Journal::Open(const std::string& folder, std::int64_t now) {
  const std::optional<std::uint32_t> magic = FileSystemMagic(folder);
  const bool network = magic && IsNetworkFileSystem(*magic);
  std::unique_ptr<Journal> journal(new Journal(folder, network));
  OpenResult result;
  Opened opened = journal->OpenFile(now);
  if (opened == Opened::Unreadable) {
    result.movedAsideTo = MoveAside(folder, now);
    opened = result.movedAsideTo.empty() ? Opened::Unwritable : journal->OpenFile(now);
  }
  if (opened == Opened::Ready) {
    // Only the description of the offer leaves the journal. The work's number and lock stay inside
    // until Continue() or StartNew() decides on it.
    result.offer = std::exchange(journal->m_offer, std::nullopt);
    result.journal = std::move(journal);
  }
  return result;
}

// May run twice on the same object, the second time after a move aside, so it first clears what
// the earlier try left.
Journal::Opened Journal::OpenFile(std::int64_t now) {
  m_offered = 0;
  m_offer.reset();
  const std::string path = m_folder + "/journal.db";
  if (!MakePrivateFile(path)) {
    return Opened::Unwritable;
  }
  // The locks must exist before Housekeep(), which uses them to tell which works other copies
  // hold.
  m_locks = std::make_unique<WorkLocks>(m_folder + "/journal.lock");
  if (!m_locks->Valid()) {
    return Opened::Unwritable;
  }
  const int code = m_db.Open(path);
  if (code != SQLITE_OK) {
    return IsUnreadable(code) ? Opened::Unreadable : Opened::Unwritable;
  }
  sqlite3_busy_timeout(m_db.Handle(), BusyMilliseconds);
  try {
    bool fresh = false;
    // Comes before every statement that could write, so a file of another program is refused
    // unchanged. The journal mode follows before the first transaction, since SQLite cannot switch
    // to or from WAL within one.
    Validate(fresh);
    // A failed switch (another copy has the file open) keeps the mode the
    // file has; both modes keep every commit.
    m_db.Text(m_mode == JournalMode::WriteAheadLog ? "PRAGMA journal_mode=WAL"
                                                   : "PRAGMA journal_mode=TRUNCATE");
    // FULL syncs the log at each commit; with NORMAL, a power cut in WAL mode could lose the last
    // commits.
    m_db.Execute("PRAGMA synchronous=FULL");
    if (fresh) {
      CreateSchema();
    }
    Housekeep(now);
  } catch (const SqlError& error) {
    // Closed here so that MoveAside() does not rename a file this copy still has open.
    m_db.Close();
    return IsUnreadable(error.code) ? Opened::Unreadable : Opened::Unwritable;
  }
  return Opened::Ready;
}

// An empty file is a fresh journal; anything else must carry this program's
// application_id and a schema version it knows, and pass SQLite's check.
void Journal::Validate(bool& fresh) {
  // SQLite reads the file only at the first query, so a file that is no database fails here and
  // not in Open().
  const std::int64_t objects = m_db.Integer("SELECT count(*) FROM sqlite_schema");
  const std::int64_t application = m_db.Integer("PRAGMA application_id");
  const std::int64_t version = m_db.Integer("PRAGMA user_version");
  // All three must be zero: a file with tables but no application_id belongs to something else and
  // is refused below.
  fresh = objects == 0 && application == 0 && version == 0;
  if (fresh) {
    return;
  }
  // A version above SchemaVersion is refused as well. The check reads the whole file and stands
  // last, so it runs only on a file already known as a journal.
  if (application != ApplicationId || version < 1 || version > SchemaVersion ||
      m_db.Text("PRAGMA quick_check") != "ok") {
    Unreadable();
  }
}

void Journal::CreateSchema() {
  Transaction transaction(m_db);
  // Another copy may have made it since the file was read.
  if (m_db.Integer("SELECT count(*) FROM sqlite_schema") == 0) {
    m_db.Execute(Schema);
    m_db.Execute("PRAGMA application_id=" + std::to_string(ApplicationId));
    m_db.Execute("PRAGMA user_version=" + std::to_string(SchemaVersion));
  }
  transaction.Commit();
}

// Deletes the empty works that no copy holds, archives those too old to
// offer, keeps the newest of the rest to offer (and its lock), and leaves
// any other for a copy started later.
void Journal::Housekeep(std::int64_t now) {
  Transaction transaction(m_db);
  // Read out in full first, because the loop changes and deletes rows of the table this query
  // walks.
  std::vector<std::pair<std::int64_t, std::int64_t>> works; // number, changed
  {
    Statement select(m_db, "SELECT id, changed FROM work WHERE archived = 0 "
                           "ORDER BY changed DESC, id DESC");
    while (select.Step()) {
      works.emplace_back(select.Integer(0), select.Integer(1));
    }
  }
  Statement readings(m_db, "SELECT count(*) FROM reading WHERE work = ?");
  for (const auto& [work, changed] : works) {
    if (m_locks->TryLock(work) == LockOutcome::HeldElsewhere) {
      continue;
    }
    readings.Bind(work).Step();
    // Only readings count: a work with runs but without a single reading is deleted too.
    const bool empty = readings.Integer(0) == 0;
    if (empty) {
      DeleteWork(work);
    } else if (now - changed >= OfferSeconds) {
      ArchiveWork(work);
    } else if (m_offered == 0) {
      // The list runs from the newest change down, so the first work to get here is the newest.
      // `continue` skips the unlock below and keeps its lock for Continue() or StartNew().
      m_offered = work;
      continue;
    }
    m_locks->Unlock(work);
  }
  // Committed before the offer is read, so damage found in ReadWork() does not undo the tidying.
  // The lock still held keeps other copies off that work meanwhile.
  transaction.Commit();
  if (m_offered != 0) {
    OfferedWork offer;
    offer.content = ReadWork(m_offered);
    if (offer.content.runs.empty()) { // readings of no run
      Unreadable();
    }
    offer.begun = offer.content.runs.front().start;
    offer.runCount = static_cast<int>(offer.content.runs.size());
    // Remembers what the file already holds, so that after Continue() the first Record() adds only
    // what is new.
    m_offeredWritten =
        WrittenOf(offer.content.runs, offer.content.checks.size(), offer.content.student);
    m_offer = std::move(offer);
  }
}

// Rebuilds a log from its rows and throws Unreadable() on anything the writing side would not have
// produced.
RunLogContents Journal::ReadWork(std::int64_t work) {
  RunLogContents content;
  Statement runs(m_db, "SELECT number, start, temperature_text, catalyst, order_choice, ended, "
                       "model_order, rate_constant, temperature, activation_energy "
                       "FROM run WHERE work = ? ORDER BY number");
  Statement readings(m_db, "SELECT row, seconds, concentration, time_text, concentration_text "
                           "FROM reading WHERE work = ? AND run = ? ORDER BY row");
  for (runs.Bind(work); runs.Step();) {
    RunEntry run;
    run.number = runs.Int(0);
    // Runs must count 1, 2, 3 without a gap: if the first row has number 2, it is compared with 0
    // + 1 and refused.
    if (run.number != static_cast<int>(content.runs.size()) + 1) {
      Unreadable();
    }
    run.start = ParseTime(runs.Text(1));
    run.temperatureText = runs.Text(2);
    run.catalyst = StoredCatalyst(runs.Int(3));
    run.order = StoredOrder(runs.Int(4));
    run.ended = runs.Integer(5) != 0;
    run.model = {runs.Int(6), runs.Real(7), runs.Real(8), runs.Real(9)};
    for (readings.Bind(work, run.number); readings.Step();) {
      // Rows follow the same rule within their run, and a run already holding ReadingRows readings
      // takes no more.
      if (readings.Int(0) != static_cast<int>(run.readings.size()) + 1 ||
          run.readings.size() >= static_cast<std::size_t>(ReadingRows)) {
        Unreadable();
      }
      run.readings.push_back(
          {readings.Int(1), readings.Real(2), readings.Text(3), readings.Text(4)});
    }
    content.runs.push_back(std::move(run));
  }
  Statement checks(m_db, "SELECT kind, run, second_run, order_choice, typed_text, correct, "
                         "attempt FROM check_attempt WHERE work = ? ORDER BY position");
  for (checks.Bind(work); checks.Step();) {
    const int kind = checks.Int(0);
    // 0 and 1 are the numbers WriteChanges() stores for the two kinds.
    if (kind != 0 && kind != 1) {
      Unreadable();
    }
    content.checks.push_back({kind == 0 ? CheckKind::RateConstant : CheckKind::ActivationEnergy,
                              checks.Int(1), checks.Int(2), StoredOrder(checks.Int(3)),
                              checks.Text(4), checks.Integer(5) != 0, checks.Int(6)});
  }
  Statement student(m_db, "SELECT student FROM work WHERE id = ?");
  if (student.Bind(work).Step()) {
    content.student = student.Text(0);
  }
  return content;
}

// Leaves the row in `work` alone, so that WriteChanges() can fill the same work anew under its id.
// Runs inside the caller's transaction, as three separate deletes could otherwise stop halfway.
void Journal::ClearWork(std::int64_t work) {
  for (const char* sql : {"DELETE FROM reading WHERE work = ?", "DELETE FROM run WHERE work = ?",
                          "DELETE FROM check_attempt WHERE work = ?"}) {
    Statement(m_db, sql).Bind(work).Run();
  }
}

void Journal::DeleteWork(std::int64_t work) {
  ClearWork(work);
  Statement(m_db, "DELETE FROM work WHERE id = ?").Bind(work).Run();
}

// Leaves `changed` as it was, so the archive stays sorted by the last real change and not by the
// time of archiving.
void Journal::ArchiveWork(std::int64_t work) {
  Statement(m_db, "UPDATE work SET archived = 1 WHERE id = ?").Bind(work).Run();
  TrimArchive();
}

void Journal::TrimArchive() {
  std::vector<std::int64_t> old;
  {
    // SQLite allows OFFSET only after a LIMIT, and -1 means no limit. The query skips the newest
    // ArchivedWorks works and lists the rest: if that were 3, then of five archived works the two
    // changed longest ago would go.
    Statement select(m_db, "SELECT id FROM work WHERE archived = 1 "
                           "ORDER BY changed DESC, id DESC LIMIT -1 OFFSET ?");
    for (select.Bind(ArchivedWorks); select.Step();) {
      old.push_back(select.Integer(0));
    }
  }
  for (const std::int64_t work : old) {
    DeleteWork(work);
  }
}

// Takes up the offered work, whose lock Housekeep() already holds. Clearing m_offered makes a
// second call do nothing and keeps StartNew() from archiving the work as declined.
void Journal::Continue() {
  if (m_offered == 0 || m_stopped) {
    return;
  }
  m_work = std::exchange(m_offered, 0);
  m_written = std::exchange(m_offeredWritten, {});
}

// Begins a new work; an offer still open at this point counts as declined and is archived in the
// same transaction.
WriteOutcome Journal::StartNew(std::int64_t now) {
  if (m_stopped) {
    return WriteOutcome::Closed;
  }
  try {
    Transaction transaction(m_db);
    if (m_offered != 0) {
      ArchiveWork(m_offered);
    }
    Statement(m_db, "INSERT INTO work (created, changed) VALUES (?, ?)").Bind(now, now).Run();
    // Must be read before any other INSERT on this connection replaces it.
    const std::int64_t work = m_db.LastInsertRowId();
    // Inside the transaction: no other copy sees the work before it is held.
    m_locks->TryLock(work);
    transaction.Commit();
    // Only after the commit: unlocked earlier, the work could still look unarchived to another
    // copy, which might then offer it.
    if (m_offered != 0) {
      m_locks->Unlock(m_offered);
      m_offered = 0;
      m_offeredWritten = {};
    }
    m_work = work;
    m_written = {};
  } catch (const SqlError&) {
    // The transaction has already rolled back when the handler runs, so the connection can be
    // closed. Any error ends the journal here, even a busy file, which Record() would only defer.
    Stop();
    return WriteOutcome::Failed;
  }
  return WriteOutcome::Written;
}

// Brings the file up to the log by writing the difference from m_written. With no difference it
// writes nothing, and `changed` keeps its old time.
WriteOutcome Journal::Record(const RunLog& log, std::int64_t now) {
  if (m_stopped || m_work == 0) {
    return WriteOutcome::Closed;
  }
  if (m_written == WrittenOf(log.Runs(), log.Checks().size(), log.Student())) {
    return WriteOutcome::Written;
  }
  // WriteChanges() updates m_written as it goes, so a rollback of the file needs this copy to roll
  // back the memory as well.
  const Written before = m_written;
  try {
    Transaction transaction(m_db);
    WriteChanges(log);
    Statement(m_db, "UPDATE work SET changed = ?, student = ? WHERE id = ?")
        .Bind(now, log.Student(), m_work)
        .Run();
    transaction.Commit();
    m_written.student = log.Student();
  } catch (const SqlError& error) {
    m_written = before;
    if (error.code == SQLITE_BUSY || error.code == SQLITE_LOCKED) {
      // Nothing is lost: m_written again matches the file, so the next call finds the same
      // difference and writes it along with anything newer.
      return WriteOutcome::Deferred;
    }
    Stop();
    return WriteOutcome::Failed;
  }
  return WriteOutcome::Written;
}

// Runs and checks are only ever added, readings only to a run's end, and a
// run's conditions never change; anything else (a log restored over this
// one) rewrites the work whole.
void Journal::WriteChanges(const RunLog& log) {
  const std::vector<RunEntry>& runs = log.Runs();
  std::vector<WrittenRun>& written = m_written.runs;
  // Growth is judged by counts alone. With 3 and 5 readings written and 3 and 7 in the log, the
  // log extends the file and only rows 6 and 7 of the second run are added; with 3 and 4 it does
  // not, and the work is rewritten.
  bool extends = runs.size() >= written.size() && log.Checks().size() >= m_written.checks;
  for (std::size_t i = 0; extends && i < written.size(); ++i) {
    extends = runs[i].readings.size() >= written[i].readings;
  }
  if (!extends) {
    // Emptying the record along with the rows makes the loops below write everything from the
    // start.
    ClearWork(m_work);
    written.clear();
    m_written.checks = 0;
  }
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const RunEntry& run = runs[i];
    // Earlier rounds have filled `written` up to i, so equality means a run the file lacks. It is
    // entered with 0 readings, and the loop below then writes all of them.
    if (i == written.size()) {
      WriteRun(run);
      written.push_back({0, run.ended});
    } else if (run.ended != written[i].ended) {
      Statement(m_db, "UPDATE run SET ended = ? WHERE work = ? AND number = ?")
          .Bind(run.ended, m_work, run.number)
          .Run();
      written[i].ended = run.ended;
    }
    for (std::size_t row = written[i].readings; row < run.readings.size(); ++row) {
      // Indexes count from 0 but stored rows from 1, as ReadWork() demands.
      WriteReading(run.number, row + 1, run.readings[row]);
    }
    written[i].readings = run.readings.size();
  }
  // `line` is NOT NULL without a default, so it is given an empty text.
  Statement insert(m_db, "INSERT INTO check_attempt (work, position, kind, run, second_run, "
                         "order_choice, typed_text, correct, attempt, line) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '')");
  for (std::size_t i = m_written.checks; i < log.Checks().size(); ++i) {
    const CheckAttempt& check = log.Checks()[i];
    insert
        .Bind(m_work, static_cast<std::int64_t>(i + 1),
              check.kind == CheckKind::RateConstant ? 0 : 1, check.run, check.secondRun,
              static_cast<int>(check.claimedOrder), check.typedText, check.correct, check.attempt)
        .Run();
  }
  m_written.checks = log.Checks().size();
}

// The values must stand in the order of the column list. A plain INSERT makes a run number already
// stored fail on the primary key instead of replacing that run.
void Journal::WriteRun(const RunEntry& run) {
  Statement(m_db, "INSERT INTO run (work, number, start, temperature_text, catalyst, "
                  "order_choice, ended, model_order, rate_constant, temperature, "
                  "activation_energy) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .Bind(m_work, run.number, TimeText(run.start), run.temperatureText,
            static_cast<int>(run.catalyst), static_cast<int>(run.order), run.ended,
            static_cast<int>(run.model.reactionOrder), run.model.rateConstant,
            run.model.temperature, run.model.activationEnergy)
      .Run();
}

// Expects `row` already counted from 1.
void Journal::WriteReading(int run, std::size_t row, const LoggedReading& reading) {
  Statement(m_db, "INSERT INTO reading (work, run, row, seconds, concentration, time_text, "
                  "concentration_text) VALUES (?, ?, ?, ?, ?, ?, ?)")
      .Bind(m_work, run, static_cast<std::int64_t>(row), reading.seconds, reading.concentration,
            reading.timeText, reading.concentrationText)
      .Run();
}

// The lock stays held: the work written so far belongs to this copy still,
// and no other copy may offer it while this one runs.
void Journal::Stop() {
  // Continue(), StartNew() and Record() test this first, so none of them uses the closed
  // connection.
  m_stopped = true;
  m_db.Close();
}

} // namespace kinetics::journal
