// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The works of the journal that no copy continues: an empty one is deleted,
// one too old to offer is archived, and the archive keeps the newest
// ArchivedWorks. Each runs inside the caller's transaction.

#include <cstdint>

#include "journal/Sqlite.h"

namespace kinetics::journal {

inline constexpr int ArchivedWorks = 20;

// Drops a work with its runs, readings and checks.
void DeleteWork(Connection& db, std::int64_t work);
// Archives a work and trims the archive to its newest ArchivedWorks.
void ArchiveWork(Connection& db, std::int64_t work);

} // namespace kinetics::journal
