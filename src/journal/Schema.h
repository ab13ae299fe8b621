// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The journal's tables and their versions. The file keeps what the student
// saw and typed, and nothing of the model behind it: no drawn order, no k and
// no E, since the student can read the file with any SQLite tool. Version 1
// kept them; it is converted once, in one transaction.

#include <cstdint>

#include "journal/Sqlite.h"

namespace kinetics::journal {

// The schema's version, in the file's user_version.
inline constexpr std::int64_t SchemaVersion = 2;

enum class SchemaState {
  Fresh,   // an empty file
  Current, // this program's, at SchemaVersion
  Older,   // this program's, at an earlier version still read
  Newer,   // this program's, written by a newer version
  Foreign, // another program's, or damaged
};

SchemaState ReadSchemaState(Connection& db);

// Each in a transaction of its own.
void CreateSchema(Connection& db);
void UpgradeSchema(Connection& db);

} // namespace kinetics::journal
