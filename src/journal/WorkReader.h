// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A work read back, and believed only as far as this program could have
// written it: the student can change the file with any SQLite tool. Each
// value is checked against what the windows could have shown (a reading is
// the model's value at its time, to the digits shown, under its run's
// conditions; times within the run's span and never going back; runs, rows
// and checks numbered without a gap), the model is derived again from the
// conditions and the readings, and each check attempt is judged again from
// its typed value, never taken from the file.

#include <cstdint>
#include <optional>

#include "experiment/RunLog.h"
#include "journal/Sqlite.h"

namespace kinetics::journal {

// The work as written, a run possibly still going; empty when it cannot be
// believed. Throws SqlError when SQLite cannot read it.
std::optional<RunLogContents> ReadWork(const Connection& db, std::int64_t work);

} // namespace kinetics::journal
