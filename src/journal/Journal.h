// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The journal: the session's log on disk, written as the work happens, so
// that a closed window, a crash or a power cut loses nothing that was shown.
//
// One SQLite file, journal.db in the state folder, holds the works of this
// user: each copy of the program writes its own work, and a work that no
// running copy holds and that changed less than four hours ago is offered
// once at the next start. A declined or older work goes to the archive,
// which keeps the last 20. Each change is one transaction, committed
// (synchronous=FULL) before the window shows it.
//
// No fault here stops the work: a journal that cannot be read is moved aside
// and a new one begun; one that cannot be written leaves the work in memory.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "experiment/RunLog.h"
#include "journal/Sqlite.h"
#include "journal/WorkLocks.h"

namespace kinetics::journal {

// A work that changed this long ago or longer is not offered again.
inline constexpr std::int64_t OfferSeconds = 4 * 60 * 60;
inline constexpr int ArchivedWorks = 20;
// The schema's version, in the file's user_version; a newer file is not read.
inline constexpr std::int64_t SchemaVersion = 1;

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
  Written,  // on disk, or nothing had changed
  Deferred, // another copy held the file too long; the next change writes it too
  Failed,   // the journal has just stopped: from now on the work is in memory only
  Closed,   // it had stopped before
};

class Journal;

struct OpenResult {
  std::unique_ptr<Journal> journal; // null: the work is kept in memory only
  std::string movedAsideTo;         // where an unreadable journal was kept; empty if none
  std::optional<OfferedWork> offer;
};

class Journal {
public:
  // Opens or begins the journal in `folder`, a private folder (see
  // StateFolder.h), at `now`, seconds since the epoch; archives what is too
  // old to offer. Then call Continue or StartNew before Record.
  static OpenResult Open(const std::string& folder, std::int64_t now);
  ~Journal();
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  JournalMode Mode() const { return m_mode; }

  // Makes the offered work this copy's own; the log restored from it is
  // then recorded as usual, a run left going as ended.
  void Continue();
  // Archives the offered work, if any, and begins an empty one.
  WriteOutcome StartNew(std::int64_t now);

  // Writes what changed in `log` since the last call, in one transaction.
  WriteOutcome Record(const RunLog& log, std::int64_t now);

private:
  enum class Opened { Ready, Unreadable, Unwritable };
  // What the journal has written of each run.
  struct WrittenRun {
    std::size_t readings = 0;
    bool ended = false;
    bool operator==(const WrittenRun&) const = default;
  };
  struct Written {
    std::vector<WrittenRun> runs;
    std::size_t checks = 0;
    std::string student;
    bool operator==(const Written&) const = default;
  };
  static Written WrittenOf(const std::vector<RunEntry>& runs, std::size_t checks,
                           const std::string& student);

  Journal(std::string folder, bool network);
  Opened OpenFile(std::int64_t now);
  void Validate(bool& fresh);
  void CreateSchema();
  void Housekeep(std::int64_t now);
  RunLogContents ReadWork(std::int64_t work);
  // Empties a work of its runs, readings and checks; DeleteWork also drops it.
  void ClearWork(std::int64_t work);
  void DeleteWork(std::int64_t work);
  // Archives a work and trims the archive to its newest ArchivedWorks.
  void ArchiveWork(std::int64_t work);
  void TrimArchive();
  void WriteChanges(const RunLog& log);
  void WriteRun(const RunEntry& run);
  void WriteReading(int run, std::size_t row, const LoggedReading& reading);
  void Stop();

  std::string m_folder;
  JournalMode m_mode;
  Connection m_db;
  std::unique_ptr<WorkLocks> m_locks;
  std::int64_t m_offered = 0;         // the offered work's number, 0 when none
  std::optional<OfferedWork> m_offer; // until Open hands it out
  Written m_offeredWritten;
  std::int64_t m_work = 0; // this copy's work, 0 before Continue or StartNew
  bool m_stopped = false;
  Written m_written;
};

} // namespace kinetics::journal
