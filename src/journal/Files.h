// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The journal's files in its folder: journal.db made private before SQLite
// opens it, and what is kept aside from it for whoever wants to look, as
// journal-broken-<date>.db (then -2, -3, ... on the same day): a whole file
// that cannot be read, or the works of a readable one that cannot be believed.

#include <cstdint>
#include <string>
#include <vector>

#include "journal/Sqlite.h"

namespace kinetics::journal {

// Makes `path` a regular file of mode 0600 before SQLite opens it; SQLite
// gives its -wal, -journal and -shm files the same mode.
bool MakePrivateFile(const std::string& path);

// Moves journal.db aside with its write-ahead log and its rollback journal,
// which holds the last commit while it is hot, and drops the shared-memory
// index, which is rebuilt from the log. Answers the new path, or empty when
// the folder would not take it.
std::string MoveAside(const std::string& folder, std::int64_t now);

// Copies the works `works` of `db`, rows unchanged and nothing else, into a
// new file beside it. Answers its path; throws SqlError when it fails.
std::string CopyAside(Connection& db, const std::string& folder,
                      const std::vector<std::int64_t>& works, std::int64_t now);

} // namespace kinetics::journal
