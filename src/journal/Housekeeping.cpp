// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/Housekeeping.h"

#include <vector>

namespace kinetics::journal {

namespace {

// Deletes works and archives them, trimming the archive after each addition, with several
// statements that rely on the caller's transaction to take effect together.
void TrimArchive(Connection& db) {
  std::vector<std::int64_t> old;
  {
    // LIMIT -1 means no limit, so OFFSET skips the newest 20 and returns the rest: of 23 archived
    // works, the oldest 3.
    Statement select(db, "SELECT id FROM work WHERE archived = 1 "
                         "ORDER BY changed DESC, id DESC LIMIT -1 OFFSET ?");
    for (select.Bind(ArchivedWorks); select.Step();) {
      old.push_back(select.Integer(0));
    }
  }
  for (const std::int64_t work : old) {
    DeleteWork(db, work);
  }
}

} // namespace

void DeleteWork(Connection& db, std::int64_t work) {
  for (const char* sql :
       {"DELETE FROM reading WHERE work = ?", "DELETE FROM run WHERE work = ?",
        "DELETE FROM check_attempt WHERE work = ?", "DELETE FROM work WHERE id = ?"}) {
    Statement(db, sql).Bind(work).Run();
  }
}

void ArchiveWork(Connection& db, std::int64_t work) {
  Statement(db, "UPDATE work SET archived = 1 WHERE id = ?").Bind(work).Run();
  TrimArchive(db);
}

} // namespace kinetics::journal
