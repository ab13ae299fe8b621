// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/Journal.h"

#include <sqlite3.h>

#include <utility>

#include "journal/FileSystem.h"
#include "journal/Files.h"
#include "journal/WorkReader.h"

namespace kinetics::journal {

namespace {

// Another copy writes for a millisecond or two. At the start a wait costs
// nothing that shows; later a longer one would hold up the window, so the
// change waits for the next try instead.
constexpr int OpenBusyMilliseconds = 1000;
// Two copies write for a millisecond or two; waiting longer than this would
// hold up the window, so the change waits for the next one instead.
constexpr int BusyMilliseconds = 50;

// These codes blame the content of the file, and Open() answers them by moving it aside. Any other
// code, such as a full disk or a busy file, leaves the file where it is.
bool IsUnreadable(int code) {
  return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_FORMAT ||
         code == SQLITE_MISMATCH;
}

bool IsBusy(int code) { return code == SQLITE_BUSY || code == SQLITE_LOCKED; }

OpenFault FaultOf(Journal* journal, bool inUse, bool newer) {
  if (journal != nullptr) {
    return OpenFault::None;
  }
  return inUse ? OpenFault::InUse : newer ? OpenFault::Newer : OpenFault::Unwritable;
}

} // namespace

Journal::Journal(std::string folder, bool network)
    : m_folder(std::move(folder)),
      m_mode(network ? JournalMode::RollbackJournal : JournalMode::WriteAheadLog) {}

Journal::~Journal() = default;

OpenResult Journal::Open(const std::string& folder, std::int64_t now) {
  const std::optional<std::uint32_t> magic = FileSystemMagic(folder);
  const bool network = magic && IsNetworkFileSystem(*magic);
  std::unique_ptr<Journal> journal(new Journal(folder, network));
  OpenResult result;
  Opened opened = journal->OpenFile(now, result.movedAsideTo);
  // A copy that holds a work may be writing what this one cannot read.
  if (opened == Opened::Unreadable && journal->m_locks->AnyHeldElsewhere()) {
    opened = Opened::InUse;
  }
  if (opened == Opened::Unreadable) {
    journal->m_locks.reset();
    result.movedAsideTo = MoveAside(folder, now);
    opened = result.movedAsideTo.empty() ? Opened::Unwritable
                                         : journal->OpenFile(now, result.movedAsideTo);
  }
  if (opened == Opened::Ready) {
    result.offer = std::exchange(journal->m_offer, std::nullopt);
    result.journal = std::move(journal);
  }
  result.fault = FaultOf(result.journal.get(), opened == Opened::InUse, opened == Opened::Newer);
  return result;
}

Journal::Opened Journal::OpenFile(std::int64_t now, std::string& keptApartIn) {
  m_offered = 0;
  m_offer.reset();
  const std::string path = m_folder + "/journal.db";
  if (!MakePrivateFile(path)) {
    return Opened::Unwritable;
  }
  m_locks = std::make_unique<WorkLocks>(m_folder + "/journal.lock");
  if (!m_locks->Valid()) {
    return Opened::Unwritable;
  }
  const int code = m_db.Open(path);
  if (code != SQLITE_OK) {
    return IsUnreadable(code) ? Opened::Unreadable : Opened::Unwritable;
  }
  sqlite3_busy_timeout(m_db.Handle(), OpenBusyMilliseconds);
  try {
    const Opened opened = Prepare(now, keptApartIn);
    sqlite3_busy_timeout(m_db.Handle(), BusyMilliseconds);
    if (opened != Opened::Ready) {
      m_db.Close();
    }
    return opened;
  } catch (const SqlError& error) {
    m_db.Close();
    return IsUnreadable(error.code) ? Opened::Unreadable
           : IsBusy(error.code)     ? Opened::InUse
                                    : Opened::Unwritable;
  }
}

// Nothing is written before the version is known to be this program's.
Journal::Opened Journal::Prepare(std::int64_t now, std::string& keptApartIn) {
  const SchemaState schema = ReadSchemaState(m_db);
  if (schema == SchemaState::Newer) {
    return Opened::Newer;
  }
  if (schema == SchemaState::Foreign) {
    return Opened::Unreadable;
  }
  // A failed switch (another copy has the file open) keeps the mode the
  // file has; both modes keep every commit.
  m_db.Text(m_mode == JournalMode::WriteAheadLog ? "PRAGMA journal_mode=WAL"
                                                 : "PRAGMA journal_mode=TRUNCATE");
  m_db.Execute("PRAGMA synchronous=FULL");
  // What a work or an older version kept is overwritten, not left in free pages.
  m_db.Execute("PRAGMA secure_delete=ON");
  if (schema == SchemaState::Fresh) {
    CreateSchema(m_db);
  } else if (schema == SchemaState::Older) {
    UpgradeSchema(m_db);
    m_db.Execute("PRAGMA wal_checkpoint(TRUNCATE)");
  }
  Housekeep(now);
  ChooseOffer(now, keptApartIn);
  return Opened::Ready;
}

// Deletes the empty works that no copy holds, archives those too old to
// offer, keeps the rest (and their locks) as candidates to offer, and leaves
// any a running copy holds.
void Journal::Housekeep(std::int64_t now) {
  m_candidates.clear();
  Transaction transaction(m_db);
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
    if (readings.Integer(0) == 0) {
      DeleteWork(m_db, work);
    } else if (now - changed >= OfferSeconds) {
      ArchiveWork(m_db, work);
    } else {
      m_candidates.push_back(work);
      continue;
    }
    m_locks->Unlock(work);
  }
  transaction.Commit();
}

// Offers the newest candidate that can be believed, keeps apart the newer
// ones that cannot, and leaves the rest for a copy started later.
void Journal::ChooseOffer(std::int64_t now, std::string& keptApartIn) {
  std::vector<std::int64_t> untrusted;
  for (const std::int64_t work : m_candidates) {
    if (m_offered != 0) {
      m_locks->Unlock(work);
      continue;
    }
    std::optional<RunLogContents> content = ReadWork(m_db, work);
    if (!content) {
      untrusted.push_back(work);
      continue;
    }
    m_offered = work;
    OfferedWork offer;
    offer.begun = content->runs.front().start;
    offer.runCount = static_cast<int>(content->runs.size());
    offer.content = std::move(*content);
    m_offer = std::move(offer);
  }
  m_candidates.clear();
  if (!untrusted.empty()) {
    KeepApart(untrusted, now, keptApartIn);
  }
}

// Moved, not left: a work left in the file would be read and refused again
// at every start.
void Journal::KeepApart(const std::vector<std::int64_t>& works, std::int64_t now,
                        std::string& keptApartIn) {
  try {
    keptApartIn = CopyAside(m_db, m_folder, works, now);
    Transaction transaction(m_db);
    for (const std::int64_t work : works) {
      DeleteWork(m_db, work);
    }
    transaction.Commit();
  } catch (const SqlError& error) {
    if (IsBusy(error.code)) {
      throw;
    }
  }
  for (const std::int64_t work : works) {
    m_locks->Unlock(work);
  }
}

WriteOutcome Journal::Continue(std::int64_t now) {
  if (m_offered == 0 || m_stopped) {
    return WriteOutcome::Closed;
  }
  m_work = std::exchange(m_offered, 0);
  return Add(ContinuedWork{}, now);
}

WriteOutcome Journal::StartNew(std::int64_t now) {
  if (m_stopped) {
    return WriteOutcome::Closed;
  }
  try {
    Transaction transaction(m_db);
    if (m_offered != 0) {
      ArchiveWork(m_db, m_offered);
    }
    Statement(m_db, "INSERT INTO work (created, changed) VALUES (?, ?)").Bind(now, now).Run();
    const std::int64_t work = m_db.LastInsertRowId();
    // Inside the transaction: no other copy sees the work before it is held.
    m_locks->TryLock(work);
    transaction.Commit();
    if (m_offered != 0) {
      m_locks->Unlock(std::exchange(m_offered, 0));
    }
    m_work = work;
  } catch (const SqlError&) {
    Stop();
    return WriteOutcome::Failed;
  }
  return WriteOutcome::Written;
}

// The lock stays held: the work written so far belongs to this copy still,
// and no other copy may offer it while this one runs.
void Journal::Stop() {
  m_stopped = true;
  m_waiting.clear();
  m_db.Close();
}

} // namespace kinetics::journal
