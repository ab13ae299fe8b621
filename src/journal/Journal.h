// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The journal: the session's log on disk, written as the work happens, so
// that a closed window, a crash or a power cut loses nothing that was shown.
//
// One SQLite file, journal.db in the state folder, holds the works of this
// user: each copy of the program writes its own work, and a work that no
// running copy holds and that changed less than four hours ago is offered
// once at the next start. A declined or older work goes to the archive,
// which keeps the last 20. Each change of the log is one transaction,
// committed (synchronous=FULL) before the window shows it. What the file
// keeps, and how little of it is believed, see Schema.h and WorkReader.h.
//
// No fault here stops the work: a journal that cannot be read is moved aside
// and a new one begun, unless another copy may be writing it; one that
// cannot be written leaves the work in memory.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "experiment/RunLog.h"
#include "journal/Housekeeping.h"
#include "journal/Schema.h"
#include "journal/Sqlite.h"
#include "journal/WorkLocks.h"

namespace kinetics::journal {

// A work that changed this long ago or longer is not offered again.
inline constexpr std::int64_t OfferSeconds = 4 * 60 * 60;

// The work that the start-up question offers to continue.
struct OfferedWork {
  WallClockTime begun; // its first run's start
  int runCount = 0;
  RunLogContents content; // as written: a run may still be going
};

enum class JournalMode {
  WriteAheadLog,
  RollbackJournal, // on a network file system
};

enum class WriteOutcome {
  Written,  // on disk
  Deferred, // another connection holds the file: it waits for Retry, with
            // every change after it
  Failed,   // the journal has just stopped: from now on the work is in memory only
  Closed,   // it had stopped before, or no work was begun
};

// Why Open gives no journal.
enum class OpenFault {
  None,
  Unwritable, // the folder or the file cannot be written
  InUse,      // another copy holds the file, or may be writing one this copy cannot read
  Newer,      // written by a newer version of the program, and left as it is
};

class Journal;

struct OpenResult {
  std::unique_ptr<Journal> journal; // null: the work is kept in memory only
  OpenFault fault = OpenFault::None;
  // Where an unreadable journal, or the works of it that could not be
  // believed, were kept; empty if nowhere.
  std::string movedAsideTo;
  std::optional<OfferedWork> offer;
};

class Journal {
public:
  // Opens or begins the journal in `folder`, a private folder (see
  // StateFolder.h), at `now`, seconds since the epoch; archives what is too
  // old to offer. Then call Continue or StartNew before writing changes.
  static OpenResult Open(const std::string& folder, std::int64_t now);
  ~Journal();
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  JournalMode Mode() const { return m_mode; }

  // Makes the offered work this copy's own, its runs ended as the log
  // restored from it has them; the log's changes then go on from there.
  WriteOutcome Continue(std::int64_t now);
  // Archives the offered work, if any, and begins an empty one.
  WriteOutcome StartNew(std::int64_t now);

  // The log's changes, as its listener hears them, each written in a
  // transaction of its own and in the order they came.
  WriteOutcome RunBegun(const RunEntry& run, std::int64_t now);
  WriteOutcome ReadingAdded(const RunEntry& run, const LoggedReading& reading, std::int64_t now);
  WriteOutcome RunEnded(const RunEntry& run, std::int64_t now);
  WriteOutcome CheckAdded(const CheckAttempt& attempt, std::int64_t now);
  WriteOutcome StudentSet(const std::string& student, std::int64_t now);

  // Writes the changes that wait, if any.
  WriteOutcome Retry(std::int64_t now);
  bool Waiting() const { return !m_waiting.empty(); }

private:
  enum class Opened { Ready, Unreadable, Unwritable, InUse, Newer };
  struct BegunRun {
    int number;
    WallClockTime start;
    std::string temperatureText;
    Catalyst catalyst;
    Order order;
  };
  struct AddedReading {
    int run;
    std::int64_t row;
    LoggedReading reading;
  };
  struct EndedRun {
    int run;
  };
  struct NamedStudent {
    std::string student;
  };
  struct ContinuedWork {};
  using Change =
      std::variant<BegunRun, AddedReading, EndedRun, CheckAttempt, NamedStudent, ContinuedWork>;

  Journal(std::string folder, bool network);
  Opened OpenFile(std::int64_t now, std::string& keptApartIn);
  Opened Prepare(std::int64_t now, std::string& keptApartIn);
  void Housekeep(std::int64_t now);
  void ChooseOffer(std::int64_t now, std::string& keptApartIn);
  void KeepApart(const std::vector<std::int64_t>& works, std::int64_t now,
                 std::string& keptApartIn);
  WriteOutcome Add(Change change, std::int64_t now);
  void Apply(const Change& change);
  void ContinueWork();
  void Stop();

  std::string m_folder;
  JournalMode m_mode;
  Connection m_db;
  std::unique_ptr<WorkLocks> m_locks;
  std::vector<std::int64_t> m_candidates; // works Housekeep found to offer, locked
  std::int64_t m_offered = 0;             // the offered work's number, 0 when none
  std::optional<OfferedWork> m_offer;     // until Open hands it out
  std::int64_t m_work = 0;                // this copy's work, 0 before Continue or StartNew
  bool m_stopped = false;
  std::deque<Change> m_waiting; // not yet written, oldest first
};

} // namespace kinetics::journal
