// SPDX-License-Identifier: GPL-3.0-or-later
// The journal's writing: each change of the log as it came, one transaction
// each, and nothing else of the log.
#include <sqlite3.h>

#include "experiment/ClockText.h"
#include "journal/Journal.h"

namespace kinetics::journal {

namespace {

// Queues each change of the current work's log and writes the queue to SQLite from the front. The
// public methods wrap their arguments in a change type and pass it to Add, which appends it to
// m_waiting and calls Retry. Retry gives each change a transaction of its own, in which Apply
// picks the SQL by the change's type. A busy database leaves the queue as it stands for the next
// call; any other SQL error stops the journal. Nothing is accepted until m_work is nonzero.
template <class... Handlers> struct Overloaded : Handlers... { using Handlers::operator()...; };

std::string TimeText(const WallClockTime& time) {
  return FormatIsoDate(time) + " " + FormatClockTime(time);
}

} // namespace

WriteOutcome Journal::RunBegun(const RunEntry& run, std::int64_t now) {
  return Add(BegunRun{run.number, run.start, run.temperatureText, run.catalyst, run.order}, now);
}

WriteOutcome Journal::ReadingAdded(const RunEntry& run, const LoggedReading& reading,
                                   std::int64_t now) {
  // The row is the size of `run.readings` at the call: three readings there give row 3. Callers
  // must therefore call at the same point each time, before or after they append the reading.
  return Add(AddedReading{run.number, static_cast<std::int64_t>(run.readings.size()), reading},
             now);
}

WriteOutcome Journal::RunEnded(const RunEntry& run, std::int64_t now) {
  return Add(EndedRun{run.number}, now);
}

WriteOutcome Journal::CheckAdded(const CheckAttempt& attempt, std::int64_t now) {
  return Add(attempt, now);
}

WriteOutcome Journal::StudentSet(const std::string& student, std::int64_t now) {
  return Add(NamedStudent{student}, now);
}

// The outcome speaks for the whole queue: Written means that older waiting changes went in too.
// After Deferred the change is still queued, so the caller calls Retry and does not add it again.
WriteOutcome Journal::Add(Change change, std::int64_t now) {
  if (m_stopped || m_work == 0) {
    return WriteOutcome::Closed;
  }
  m_waiting.push_back(std::move(change));
  return Retry(now);
}

// In order: a change written before one that waits would be out of its place.
WriteOutcome Journal::Retry(std::int64_t now) {
  if (m_stopped || m_work == 0) {
    return WriteOutcome::Closed;
  }
  while (!m_waiting.empty()) {
    try {
      Transaction transaction(m_db);
      Apply(m_waiting.front());
      // Shares the change's transaction, so neither is committed alone. `now` is the time of this
      // try, not of the change, and Housekeep orders and ages works by it.
      Statement(m_db, "UPDATE work SET changed = ? WHERE id = ?").Bind(now, m_work).Run();
      transaction.Commit();
    } catch (const SqlError& error) {
      if (error.code == SQLITE_BUSY || error.code == SQLITE_LOCKED) {
        return WriteOutcome::Deferred;
      }
      // Stop also empties the queue, so later calls answer Closed.
      Stop();
      return WriteOutcome::Failed;
    }
    // Removed only after the commit; a change that met a busy database is still at the front for
    // the next try.
    m_waiting.pop_front();
  }
  return WriteOutcome::Written;
}

// Needs the transaction Retry has open. A change type without a handler here does not compile.
void Journal::Apply(const Change& change) {
  std::visit(
      Overloaded{[&](const BegunRun& run) {
                   Statement(m_db,
                             "INSERT INTO run (work, number, start, temperature_text, catalyst, "
                             "order_choice, ended) VALUES (?, ?, ?, ?, ?, ?, 0)")
                       .Bind(m_work, run.number, TimeText(run.start), run.temperatureText,
                             static_cast<int>(run.catalyst), static_cast<int>(run.order))
                       .Run();
                 },
                 [&](const AddedReading& added) {
                   const LoggedReading& reading = added.reading;
                   Statement(m_db, "INSERT INTO reading (work, run, row, seconds, concentration, "
                                   "time_text, concentration_text) VALUES (?, ?, ?, ?, ?, ?, ?)")
                       .Bind(m_work, added.run, added.row, reading.seconds, reading.concentration,
                             reading.timeText, reading.concentrationText)
                       .Run();
                 },
                 [&](const EndedRun& ended) {
                   Statement(m_db, "UPDATE run SET ended = 1 WHERE work = ? AND number = ?")
                       .Bind(m_work, ended.run)
                       .Run();
                 },
                 [&](const CheckAttempt& check) {
                   // The aggregate yields one row even when the work has no checks yet, so the
                   // first gets position 0 + 1 = 1; after a highest position of 3 the next gets 4.
                   Statement(m_db,
                             "INSERT INTO check_attempt (work, position, kind, run, second_run, "
                             "order_choice, typed_text) SELECT ?1, coalesce(max(position), 0) + 1, "
                             "?2, ?3, ?4, ?5, ?6 FROM check_attempt WHERE work = ?1")
                       .Bind(m_work, check.kind == CheckKind::RateConstant ? 0 : 1, check.run,
                             check.secondRun, static_cast<int>(check.claimedOrder), check.typedText)
                       .Run();
                 },
                 [&](const NamedStudent& named) {
                   Statement(m_db, "UPDATE work SET student = ? WHERE id = ?")
                       .Bind(named.student, m_work)
                       .Run();
                 },
                 [&](const ContinuedWork&) { ContinueWork(); }},
      change);
}

// The restored log has every run ended, and none cut off before its first
// reading, whose number the next run takes.
void Journal::ContinueWork() {
  Statement(m_db, "UPDATE run SET ended = 1 WHERE work = ?").Bind(m_work).Run();
  Statement(m_db, "DELETE FROM run WHERE work = ?1 AND NOT EXISTS (SELECT 1 FROM reading "
                  "WHERE reading.work = ?1 AND reading.run = run.number)")
      .Bind(m_work)
      .Run();
}

} // namespace kinetics::journal
